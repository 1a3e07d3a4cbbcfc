// Adaptive Gauss-Kronrod quadrature with epsilon-algorithm extrapolation, a line-by-line port
// of QUADPACK's QAGSE (finite range, 21-point rule) and QAGIE (infinite range mapped onto
// (0, 1], 15-point rule), so that results, error estimates and evaluation points are those
// of scipy.integrate.quad with the same tolerances.
#pragma once
#include <span>

#include "quadrature/function_ref.hpp"

namespace brantel::quadrature {

// scipy.integrate.quad's defaults.
struct Options {
    double epsabs = 1.49e-8;
    double epsrel = 1.49e-8;
    int limit = 50;  // most subintervals
};

struct Result {
    double value = 0.0;
    double abserr = 0.0;
    int neval = 0;  // integrand evaluations
    int last = 0;   // subintervals produced
    // QUADPACK's diagnostic: 0 success, 1 subdivision limit reached, 2 roundoff detected,
    // 3 bad integrand behaviour, 4 roundoff in the extrapolation table, 5 probably divergent,
    // 6 invalid input.
    int ier = 0;
};

using Integrand = FunctionRef<double(double)>;
// An integrand told all the points of one rule at once (x, in QUADPACK's evaluation order) and
// filling their values (fx): the points of one rule are independent of one another, so an
// integrand may evaluate them concurrently; the quadrature then sums them as before.
using BatchIntegrand = FunctionRef<void(std::span<const double> x, std::span<double> fx)>;

// Integral of f over the finite range [a, b].
Result qagse(BatchIntegrand f, double a, double b, const Options& options = {});

// Integral of f over [bound, +inf) for inf = 1, (-inf, bound] for inf = -1, the whole line
// for inf = 2 (bound ignored).
Result qagie(BatchIntegrand f, double bound, int inf, const Options& options = {});

// Integral of f from a to b as scipy.integrate.quad dispatches it: equal bounds give 0
// without evaluating f, reversed bounds are swapped and the value negated, an infinite bound
// selects QAGIE.
Result quad(Integrand f, double a, double b, const Options& options = {});
Result quad(BatchIntegrand f, double a, double b, const Options& options = {});

}  // namespace brantel::quadrature
