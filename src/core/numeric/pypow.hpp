// The power the interpreter computes for float ** float: the C library's pow.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

namespace brantel {

// std::pow(x, e), always as a call to the C library. A compiler that sees a constant exponent
// such as 2.0 replaces the call by x*x, which differs from that pow in the last bit for some x;
// the empty asm hides the exponent's value from it.
inline double c_pow(double x, double e) {
    asm volatile("" : "+m"(e));
    return std::pow(x, e);
}

// pow(x, 2.0) of the C library, bit for bit, mostly without calling it. x*x is x² correctly
// rounded, and the library's pow is within about half an ulp of x² as well (its worst case is
// documented below 0.52 ulp), so the two can differ only when x² lies very near the midpoint
// between two doubles. The exact error of x*x, from a fused multiply-add, tells how near: far
// from the midpoint x*x is the answer, near it the library decides. Tiny and huge squares, whose
// error the multiply-add cannot hold exactly, go to the library too.
inline double pow_square(double x) {
    const double p = x * x;
    if (!(p >= 0x1p-960 && p <= 0x1p+1020)) return c_pow(x, 2.0);
    const double e = std::fma(x, x, -p);  // x² = p + e exactly
    std::uint64_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    // The spacing of doubles at p; below a power of two it halves, so the band is taken on the
    // finer side.
    const double ulp = std::ldexp(1.0, static_cast<int>((bits >> 52) & 0x7ff) - 1075);
    const bool power_of_two = (bits & ((std::uint64_t{1} << 52) - 1)) == 0;
    const double gap = power_of_two ? ulp / 2 : ulp;
    if (std::fabs(e) < 0.4 * gap) return p;
    return c_pow(x, 2.0);
}

// The C library's pow(x, e), squares through pow_square.
inline double py_float_pow(double x, double e) { return e == 2.0 ? pow_square(x) : c_pow(x, e); }

}  // namespace brantel
