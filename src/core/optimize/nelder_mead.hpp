// The Nelder-Mead simplex method exactly as scipy.optimize.minimize(method="Nelder-Mead")
// runs it with a given initial simplex and no bounds: the same update coefficients and
// operation order, the same stopping tests (xatol, fatol, maxiter, maxfev), the same way of
// cutting an iteration short at the evaluation limit, so that the same objective gives the
// same iterates bit for bit.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace brantel::optimize {

struct NelderMeadOptions {
    int maxiter = 0;  // 0: 200 per variable, like maxfev
    int maxfev = 0;
    double xatol = 1e-4;
    double fatol = 1e-4;
};

struct NelderMeadResult {
    std::vector<double> x;  // the best vertex
    double fun = 0.0;       // the smallest objective value (NaN if any is NaN)
    int nit = 0;
    int nfev = 0;
    int status = 0;  // 0 success, 1 evaluation limit, 2 iteration limit
    bool success() const { return status == 0; }
};

using Objective = std::function<double(std::span<const double>)>;

// The permutation that sorts `f` the way numpy.argsort does. Called only when `f` holds ties or
// NaN, where numpy's unstable sort decides the order; without it, a stable sort with NaN last.
using ArgSort = std::function<void(std::span<const double> f, std::span<int> order)>;

// `simplex`: N + 1 vertices of N coordinates. Exceptions of the objective pass through.
NelderMeadResult nelder_mead(const Objective& f, std::vector<std::vector<double>> simplex,
                             const NelderMeadOptions& options = {}, const ArgSort& tie_sort = {});

// The simplex for a run resumed at x: `shape`'s vertices taken as offsets from x (x + vertex,
// coordinate by coordinate), or `shape` itself when x has a non-finite coordinate, so that a run
// that went astray starts again where the first one started.
std::vector<std::vector<double>> moved_simplex(std::span<const double> x,
                                               const std::vector<std::vector<double>>& shape);

}  // namespace brantel::optimize
