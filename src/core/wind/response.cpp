#include "wind/response.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "numeric/pypow.hpp"
#include "wind/floatops.hpp"

namespace brantel::wind {

namespace {
constexpr double pi = std::numbers::pi;
}  // namespace

PairSums pair_sums(const PerComponent& F, const PerComponent& S, PairWind& wind) {
    std::size_t n = std::numeric_limits<std::size_t>::max();
    for (std::size_t c = 0; c < components; ++c) n = std::min({n, F[c].size(), S[c].size()});

    PairSums sums;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t l = 0; l <= k; ++l) {
            const double w = l < k ? 2 : 1;
            wind.open_pair(k, l);
            for (std::size_t c = 0; c < components; ++c) {
                const double coherence = wind.coherence(k, l, c);
                sums.dsp += ((w * F[c][k]) * F[c][l]) * real_sqrt((coherence * S[c][k]) * S[c][l]);
            }
            for (std::size_t c = 0; c < components; ++c) {
                const double correlation = wind.correlation(k, l, c);
                const double sigk = wind.sigma_k(c);
                const double sigl = wind.sigma_l(c);
                sums.sent += ((((w * F[c][k]) * F[c][l]) * correlation) * sigk) * sigl;
            }
            ++sums.pairs;
        }
    }
    return sums;
}

double real_sqrt(double x) {
    if (x < 0 && std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    return c_pow(x, 0.5);
}

double aero_pulsation(double pul, double pins) { return real_sqrt(py_pow(pul, 2) + pins); }

// The pulsation with aerodynamic stiffness is a numpy scalar (the model's ains and pins are numpy
// arrays), so whatever is divided by it or by the damping referred to it follows numpy's float
// arithmetic: a zero divisor gives inf or NaN, not ZeroDivisionError. A zero pulsation then fails
// where the interpreter's own floats take over, at the peak factor's logarithm.
double total_damping(double amo, double ains, double pul, double puls) { return ((amo + ains) * pul) / puls; }

double resonant_sd(double dsp, double amor, double mas, double puls) {
    return real_sqrt(dsp / (((8 * amor) * py_pow(mas * 1000, 2)) * c_pow(puls, 3)));
}

double quasi_static_sd(double sent, double mas, double puls) {
    return sent / ((mas * 1000) * pow_square(puls));
}

double peak_factor(double puls) {
    const double x = ((600 * puls) / 2) / pi;
    // math.log refuses zero and negative numbers; a NaN goes through.
    if (x <= 0) throw std::domain_error("math domain error");
    const double a = real_sqrt(2 * std::log(x));
    return a + py_div(0.5772, a);
}

double static_coordinate(double fgen, double puls, double mas) {
    return fgen / ((pow_square(puls) * mas) * 1000);
}

double fluctuating_peak(double fpic, double sqst, double sdyn) {
    return fpic * real_sqrt(pow_square(sqst) + pow_square(sdyn));
}

}  // namespace brantel::wind
