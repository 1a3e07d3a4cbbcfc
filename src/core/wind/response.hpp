// The spectral response of one mode to turbulent wind: the power spectral density of the
// modal force summed over element pairs, the variance of the quasi-static modal force, and
// the mode's standard deviations and peak factor derived from them.
//
// Floats follow the interpreter's float arithmetic (wind/floatops.hpp) up to the pulsation with
// aerodynamic stiffness, and numpy's scalar arithmetic on what depends on it (a division by
// zero gives inf or NaN); a logarithm of a number at or below zero throws std::domain_error, and
// a square root of a negative number, which the interpreter would make a complex number, gives
// NaN, so that a result without a real value stays a float.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace brantel::wind {

// Turbulence components u, v, w (along the x, y, z axes of the wind frame).
inline constexpr std::size_t components = 3;
// One sequence per component, one value per element.
using PerComponent = std::array<std::vector<double>, components>;

// The wind model as the pair loop asks it. For each pair the loop calls open_pair first,
// then coherence for c = 0, 1, 2, then correlation and the two standard deviations for
// c = 0, 1, 2, in the order the terms are summed.
class PairWind {
  public:
    virtual ~PairWind() = default;
    // Pair (k, l) begins: the standard deviations of both elements are fetched and the pair
    // is logged.
    virtual void open_pair(std::size_t k, std::size_t l) = 0;
    // Squared coherence of component c between elements k and l at the mode's frequency.
    virtual double coherence(std::size_t k, std::size_t l, std::size_t c) = 0;
    // Correlation coefficient of component c between elements k and l.
    virtual double correlation(std::size_t k, std::size_t l, std::size_t c) = 0;
    // Standard deviation of component c at the first (k) and second (l) element of the pair.
    virtual double sigma_k(std::size_t c) = 0;
    virtual double sigma_l(std::size_t c) = 0;
};

struct PairSums {
    double dsp = 0;         // power spectral density of the modal force
    double sent = 0;        // variance of the quasi-static modal force
    std::size_t pairs = 0;  // pairs formed
};

// Sums over the pairs l <= k of the first n elements, n the shortest of the sequences given:
// F the mode's force coefficients, S the spectra at the mode's frequency. A pair of two
// elements weighs 2, an element with itself 1.
PairSums pair_sums(const PerComponent& F, const PerComponent& S, PairWind& wind);

// x ** 0.5, NaN for a finite negative x.
double real_sqrt(double x);
// Circular frequency with the aerodynamic stiffness: (pul² + pins)^0.5.
double aero_pulsation(double pul, double pins);
// Structural plus aerodynamic damping ratio, referred to puls.
double total_damping(double amo, double ains, double pul, double puls);
// Resonant standard deviation of the modal coordinate (one-sided density per hertz); mas in tonnes.
double resonant_sd(double dsp, double amor, double mas, double puls);
// Quasi-static standard deviation of the modal coordinate, from the force's deviation sent.
double quasi_static_sd(double sent, double mas, double puls);
// Peak factor over 600 s at the frequency puls / (2π).
double peak_factor(double puls);
// Modal coordinate under the static generalised force.
double static_coordinate(double fgen, double puls, double mas);
// Peak of the fluctuating modal coordinate.
double fluctuating_peak(double fpic, double sqst, double sdyn);

}  // namespace brantel::wind
