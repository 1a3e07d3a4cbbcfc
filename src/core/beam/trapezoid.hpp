// The trapezoid rule on tabulated points, to the bit of the array library's trapezoid.
#pragma once
#include <cstddef>

namespace brantel::beam {

// The array library's sum of a contiguous float array: pairwise summation in blocks of eight.
double array_sum(const double* a, std::size_t n);

// The term of two consecutive points; the rule sums these terms with array_sum (0 for fewer
// than two points).
inline double trapezoid_term(double x0, double x1, double y0, double y1) {
    return (x1 - x0) * (y1 + y0) / 2.0;
}

}  // namespace brantel::beam
