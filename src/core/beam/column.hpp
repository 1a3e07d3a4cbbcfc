// Columns of the beam tables as plain doubles, and the interpreter's reductions over them.
#pragma once
#include <cstddef>
#include <vector>

#include "beam/errors.hpp"
#include "numeric/pypow.hpp"

namespace brantel::beam {

using Column = std::vector<double>;
using Rows = std::vector<std::size_t>;

// x ** 2 and x ** 0.5 as the table's float scalars compute them: the C library's pow (squares
// through the product whenever it gives the same bits).
inline double sq(double x) { return pow_square(x); }
inline double root(double x) { return c_pow(x, 0.5); }

// The builtin max(a, b) and min(a, b): the first operand unless the second is strictly
// greater (smaller), so a NaN second operand never wins and a NaN first one always stays.
inline double builtin_max(double a, double b) { return b > a ? b : a; }
inline double builtin_min(double a, double b) { return b < a ? b : a; }

// Window W(a, b): the rows whose XX satisfies XX <= b and XX >= a, in table order.
Rows window(const Column& XX, double a, double b);

// Builtin max / min over the values of `values` at `rows`; EmptyWindow when there are none.
double max_over(const Column& values, const Rows& rows);
double min_over(const Column& values, const Rows& rows);

}  // namespace brantel::beam
