// Miner damage of a detail under random stress ranges: at one mean wind speed (the stress
// ranges integrated against the S-N curve), and over a wind climate (that damage integrated
// against the density of the mean wind speed), every evaluation of the outer integrand
// running a complete inner quadrature.
//
// Templates over the number type T (the binding runs them on floats with the interpreter's
// rules) and over the models: a stress-range law with p(DS, sig), a wind law with p(U).
#pragma once
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "fatigue/sn_curve.hpp"
#include "parallel/pool.hpp"
#include "quadrature/quadpack.hpp"

namespace brantel::fatigue {

// Told of every quadrature result, in the order the quadratures end.
using QuadObserver = FunctionRef<void(const quadrature::Result&)>;

// Integral from 0 to `borne` (to infinity when empty) of f, reported to `observe`. f is an
// integrand of the quadrature: told one point at a time, or all the points of a rule at once.
template <class F>
double integrate_to(const F& f, std::optional<double> borne, QuadObserver observe) {
    const double b = borne ? *borne : std::numeric_limits<double>::infinity();
    const quadrature::Result r = quadrature::quad(f, 0.0, b);
    observe(r);
    return r.value;
}

// Damage during the period T of a process of standard deviation sig with `n` cycles per unit
// time: the integral over the stress ranges of p(DS, sig) / N(DS) . T . n, a range without
// failure (N not above 0) counting nothing.
template <class T, class Law>
T damage(const T& sig, const T& Tper, const Law& law, const T& n, const SNCurve<T>& curve,
         std::optional<double> borne, QuadObserver observe) {
    auto f = [&](double x) -> double {
        const T DS = x;
        const std::optional<T> N = curve.cycles(DS);
        if (!(N && *N > 0)) return 0.0;
        // The written code asks the detail twice; the curve's answer cannot change in between.
        return static_cast<double>(law.p(DS, sig) / *N * Tper * n);
    };
    return integrate_to(f, borne, observe);
}

// Damage at the mean wind speed U, the standard deviation being a.U^alpha; empty (the
// integer 0) when U is 0, after sig has been formed.
template <class T, class Law>
std::optional<T> endom(const T& U, const T& Tper, const T& a, const Law& law, const T& n,
                       const SNCurve<T>& curve, std::optional<double> borne, const T& alpha,
                       QuadObserver observe) {
    const T sig = a * pow(U, alpha);
    if (U == 0) return std::nullopt;
    return damage(sig, Tper, law, n, curve, borne, observe);
}

// Total damage over `years` years of 365.25 days, the wind speeds integrated up to borneU.
// The inner integrals of one outer rule are independent of one another: they run on the
// worker pool, each reporting its quadratures to a list of its own, and the lists are then
// reported in the order of the points, so that the value and the reports are those of the
// integrals run one after the other, whatever the number of threads.
template <class T, class Law, class Wind>
T Etot(const T& years, const T& a, const Law& law, const T& n, const SNCurve<T>& curve, const Wind& wind,
       std::optional<double> borneDS, std::optional<double> borneU, const T& alpha, QuadObserver observe) {
    auto edu = [&](double x, QuadObserver inner) -> double {
        const T U = x;
        const T Ts = years * 365.25 * 24 * 60 * 60;
        const std::optional<T> D = endom(U, Ts, a, law, n, curve, borneDS, alpha, inner);
        return static_cast<double>((D ? *D : T(0)) * wind.p(U));
    };
    auto rule_points = [&](std::span<const double> x, std::span<double> fx) {
        std::vector<std::vector<quadrature::Result>> reports(x.size());
        parallel::for_each(x.size(), [&](std::size_t i) {
            auto record = [&reports, i](const quadrature::Result& r) { reports[i].push_back(r); };
            fx[i] = edu(x[i], record);
        });
        for (const auto& list : reports)
            for (const quadrature::Result& r : list) observe(r);
    };
    return integrate_to(quadrature::BatchIntegrand(rule_points), borneU, observe);
}

}  // namespace brantel::fatigue
