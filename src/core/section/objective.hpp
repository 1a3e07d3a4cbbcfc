// The distance the strain-plane search minimises: the sum of the squared differences between
// the resultants reached and the ones sought, each square taken as the interpreter's
// float ** 2 (the C library's pow, whose last bit may differ from x*x).
#pragma once

#include "section/edge_integral.hpp"

namespace brantel::section {

// x ** 2 for a float x; throws laws::Fault where the interpreter would overflow or where a
// non-finite operand takes its special cases.
double python_square(double x);

// (Ne - N)**2 + (Mxe - Mx)**2, plus (Mye - My)**2 when `with_my`, added left to right.
double squared_distance(const Shares& reached, const Shares& sought, bool with_my);

}  // namespace brantel::section
