// The power the interpreter computes for float ** float: the C library's pow.
#pragma once
#include <cmath>

namespace brantel {

// std::pow(x, e), always as a call to the C library. A compiler that sees a constant exponent
// such as 2.0 replaces the call by x*x, which differs from that pow in the last bit for some x;
// the empty asm hides the exponent's value from it.
inline double c_pow(double x, double e) {
    asm volatile("" : "+m"(e));
    return std::pow(x, e);
}

}  // namespace brantel
