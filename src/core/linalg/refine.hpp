// One step of refinement of a factorisation's solution of A·x = b.
//
// A factorisation is exact for some A + E with E of the order of rounding. One step with that
// same factorisation, d = (A + E)⁻¹·(b − A·x), the residual accumulated in extended precision,
// takes x to the exact solution's rounding: the orderings that suit a sparse factorisation lose
// a digit that this step wins back. Whether x is a solution at all is not decided here but from
// the factorisation (linalg/singular.hpp): a correction of the load's solution cannot see a
// rigid-body mode that the load has no share in (no load at all, or one the mode does no work
// against), nor always one that it has.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "linalg/triplets.hpp"

namespace brantel::linalg {

inline bool all_finite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// solve(r) returns the factorisation's solution of A·d = r; d is added to x unless some of it is
// not a finite number (then x is left as it is).
template <class Solve>
void refine(const Columns& A, const std::vector<double>& b, std::vector<double>& x, Solve solve) {
    const std::vector<double> d = solve(residual(A, b, x));
    if (!all_finite(d)) return;
    for (std::size_t i = 0; i < x.size(); ++i) x[i] += d[i];
}

}  // namespace brantel::linalg
