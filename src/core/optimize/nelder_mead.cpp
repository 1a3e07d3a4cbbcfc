/*
 * Minimises an objective by moving a simplex of N + 1 points: a pass replaces the worst vertex or
 * shrinks the simplex toward the best one, then sorts again. `sim` and `fsim` are parallel arrays
 * that must be sorted by value when a pass starts, since index 0 is read as the best vertex and
 * index N as the worst. Evaluations go through one counting lambda, which throws to cut a pass
 * short at the limit. moved_simplex builds the starting simplex of a resumed run.
 */
#include "optimize/nelder_mead.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace brantel::optimize {

namespace {

// Reflection, expansion, contraction and shrink coefficients of the non-adaptive method.
constexpr double rho = 1, chi = 2, psi = 0.5, sigma = 0.5;

// Thrown by the counting lambda and caught inside nelder_mead; a type of its own, so that the
// objective's exceptions are not swallowed with it.
struct EvaluationLimit {};

using Simplex = std::vector<std::vector<double>>;

void sort_simplex(Simplex& sim, std::vector<double>& fsim, const ArgSort& tie_sort) {
    const int n = static_cast<int>(fsim.size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    bool ties = false;
    // A NaN counts as a tie because it has no place under <. Vertices left at infinity by an early
    // limit tie as well once there are two.
    for (int i = 0; i < n && !ties; ++i) {
        if (std::isnan(fsim[i])) ties = true;
        for (int j = i + 1; j < n && !ties; ++j) ties = fsim[i] == fsim[j];
    }
    if (ties && tie_sort) {
        tie_sort(fsim, order);
    } else {
        // NaN ranks after every number and equal to another NaN, which keeps the comparison a
        // valid strict weak ordering.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (std::isnan(fsim[b])) return !std::isnan(fsim[a]);
            return fsim[a] < fsim[b];
        });
    }
    Simplex s(n);
    std::vector<double> f(n);
    for (int i = 0; i < n; ++i) {
        // Moving is possible because `order` is a permutation; an index that occurred twice would
        // find an emptied vertex.
        s[i] = std::move(sim[order[i]]);
        f[i] = fsim[order[i]];
    }
    sim = std::move(s);
    fsim = std::move(f);
}

// numpy's max: NaN as soon as one item is NaN.
double nan_max(double a, double b) { return (std::isnan(a) || std::isnan(b)) ? std::numeric_limits<double>::quiet_NaN() : std::max(a, b); }

bool converged(const Simplex& sim, const std::vector<double>& fsim, double xatol, double fatol) {
    double dx = -std::numeric_limits<double>::infinity();
    for (std::size_t j = 1; j < sim.size(); ++j)
        for (std::size_t k = 0; k < sim[0].size(); ++k) dx = nan_max(dx, std::fabs(sim[j][k] - sim[0][k]));
    // Written as a negation so that a NaN distance means not converged; the comparison of `df`
    // below fails on NaN likewise.
    if (!(dx <= xatol)) return false;
    double df = -std::numeric_limits<double>::infinity();
    for (std::size_t j = 1; j < fsim.size(); ++j) df = nan_max(df, std::fabs(fsim[0] - fsim[j]));
    return df <= fatol;
}

// a·u + b·v element by element, as numpy forms (a*u) and (b*v) and then adds them.
std::vector<double> combine(double a, const std::vector<double>& u, double b, const std::vector<double>& v) {
    std::vector<double> r(u.size());
    for (std::size_t k = 0; k < u.size(); ++k) r[k] = a * u[k] + b * v[k];
    return r;
}

}  // namespace

NelderMeadResult nelder_mead(const Objective& objective, Simplex sim, const NelderMeadOptions& options,
                             const ArgSort& tie_sort) {
    const int N = sim.empty() ? 0 : static_cast<int>(sim[0].size());
    const int maxiter = options.maxiter > 0 ? options.maxiter : N * 200;
    const int maxfun = options.maxfev > 0 ? options.maxfev : N * 200;

    int fcalls = 0;
    auto func = [&](const std::vector<double>& x) {
        // Tested before counting, so `fcalls` stops at exactly `maxfun`.
        if (fcalls >= maxfun) throw EvaluationLimit();
        ++fcalls;
        return objective(x);
    };

    // Vertices that the limit leaves unevaluated keep infinity and so sort behind the finite ones.
    std::vector<double> fsim(N + 1, std::numeric_limits<double>::infinity());
    try {
        for (int k = 0; k < N + 1; ++k) fsim[k] = func(sim[k]);
    } catch (const EvaluationLimit&) {
    }
    // scipy sorts twice before the loop; with ties the second sort may move vertices again.
    sort_simplex(sim, fsim, tie_sort);
    sort_simplex(sim, fsim, tie_sort);

    int iterations = 1;
    while (fcalls < maxfun && iterations < maxiter) {
        try {
            if (converged(sim, fsim, options.xatol, options.fatol)) break;

            // The centroid leaves out the worst vertex, sim[N]. Summing in vertex order and
            // dividing last fixes the rounding.
            std::vector<double> xbar = sim[0];
            for (int j = 1; j < N; ++j)
                for (int k = 0; k < N; ++k) xbar[k] = xbar[k] + sim[j][k];
            for (double& v : xbar) v = v / N;

            std::vector<double>& worst = sim[N];
            // With N = 1, xbar = 1 and worst = 3, reflection gives -1, expansion -3, outside
            // contraction 0 and inside contraction 2.
            std::vector<double> xr = combine(1 + rho, xbar, -rho, worst);
            double fxr = func(xr);
            bool doshrink = false;

            // A NaN `fxr` fails all three comparisons and ends up in the inside contraction.
            if (fxr < fsim[0]) {
                std::vector<double> xe = combine(1 + rho * chi, xbar, -rho * chi, worst);
                double fxe = func(xe);
                if (fxe < fxr) {
                    worst = std::move(xe);
                    fsim[N] = fxe;
                } else {
                    worst = std::move(xr);
                    fsim[N] = fxr;
                }
            } else if (fxr < fsim[N - 1]) {
                worst = std::move(xr);
                fsim[N] = fxr;
            } else if (fxr < fsim[N]) {
                std::vector<double> xc = combine(1 + psi * rho, xbar, -psi * rho, worst);
                double fxc = func(xc);
                if (fxc <= fxr) {
                    worst = std::move(xc);
                    fsim[N] = fxc;
                } else {
                    doshrink = true;
                }
            } else {
                std::vector<double> xcc = combine(1 - psi, xbar, psi, worst);
                double fxcc = func(xcc);
                if (fxcc < fsim[N]) {
                    worst = std::move(xcc);
                    fsim[N] = fxcc;
                } else {
                    doshrink = true;
                }
            }
            if (doshrink) {
                for (int j = 1; j <= N; ++j) {
                    for (int k = 0; k < N; ++k) sim[j][k] = sim[0][k] + sigma * (sim[j][k] - sim[0][k]);
                    fsim[j] = func(sim[j]);
                }
            }
            // Skipped when the limit cuts the pass short, so an unfinished pass is not counted;
            // the sort below runs either way.
            ++iterations;
        } catch (const EvaluationLimit&) {
        }
        sort_simplex(sim, fsim, tie_sort);
    }

    NelderMeadResult res;
    res.x = sim[0];
    res.fun = fsim[0];
    // NaN sorts last, so fsim[0] alone would hide it; the scan turns the reported minimum into
    // NaN.
    for (double f : fsim) res.fun = std::isnan(f) || std::isnan(res.fun) ? std::numeric_limits<double>::quiet_NaN() : std::min(res.fun, f);
    res.nit = iterations;
    res.nfev = fcalls;
    // The convergence break happens only while both counters are below their limits, so it yields
    // 0. The evaluation limit wins when both are reached.
    res.status = fcalls >= maxfun ? 1 : (iterations >= maxiter ? 2 : 0);
    return res;
}

std::vector<std::vector<double>> moved_simplex(std::span<const double> x, const Simplex& shape) {
    for (double v : x)
        if (!std::isfinite(v)) return shape;
    Simplex sim = shape;
    // For x = (3, 4), the shape vertex (0.5, 0) becomes (3.5, 4).
    for (auto& vertex : sim)
        for (std::size_t k = 0; k < vertex.size() && k < x.size(); ++k) vertex[k] = x[k] + vertex[k];
    return sim;
}

}  // namespace brantel::optimize
