// The trapezoid rule on tabulated points, to the bit of the array library's trapezoid.
#pragma once
#include <cstddef>

#include "beam/column.hpp"

namespace brantel::beam {

// The array library's sum of a contiguous float array: pairwise summation in blocks of eight.
double array_sum(const double* a, std::size_t n);

// Sum over consecutive points of (x[j+1] - x[j]) * (y[j+1] + y[j]) / 2; 0 for fewer than two.
double trapezoid(const Column& x, const Column& y);

}  // namespace brantel::beam
