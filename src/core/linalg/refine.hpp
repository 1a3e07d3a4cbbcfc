// One step of refinement of a factorisation's solution of A·x = b, and whether x is a solution
// at all.
//
// A factorisation is exact for some A + E with E of the order of rounding. One step of refinement
// with that same factorisation, d = (A + E)⁻¹·(b − A·x), is about x's error: a tiny share of x
// for a valid system, even an ill-conditioned one (a soft spring beside stiff members: 1e-4 at
// stiffness ratios of 1e10), but of the order of x itself along a rigid-body mode of a singular
// A, where only E keeps the last pivot off zero and x is rounding noise blown up (0.2 to 3 on
// frames with no support). The pivots themselves cannot tell the two apart: a large frame's
// rounding leaves its rigid-body pivots at 1e-11 of their columns, a valid 1 mm member beside
// a 100 m one has pivots of 1e-13.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "linalg/triplets.hpp"

namespace brantel::linalg {

// The largest magnitude, or NaN when some entry is NaN.
inline double max_abs(const std::vector<double>& v) {
    double m = 0.0;
    for (double x : v) {
        if (std::isnan(x)) return x;
        m = std::max(m, std::abs(x));
    }
    return m;
}

inline bool all_finite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// A correction above this share of x: the solution is not one (the system is singular to
// working precision).
inline constexpr double kUnsolved = 1e-2;

// solve(r) returns the factorisation's solution of A·d = r. When x is a solution, d is added to
// it (the orderings that suit a sparse factorisation lose a digit that this step wins back) and
// the result is true; otherwise x is left as it is and the result is false.
template <class Solve>
bool refine(const Columns& A, const std::vector<double>& b, std::vector<double>& x, Solve solve) {
    const std::vector<double> d = solve(residual(A, b, x));
    const double scale = max_abs(x), size = max_abs(d);
    if (!(std::isfinite(scale) && std::isfinite(size) && size <= kUnsolved * scale)) return false;
    for (std::size_t i = 0; i < x.size(); ++i) x[i] += d[i];
    return true;
}

}  // namespace brantel::linalg
