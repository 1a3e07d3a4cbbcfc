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

namespace pypow_detail {

// The rounding error of the product p = x*y: x*y = p + e exactly. A build for a machine with a
// fused multiply-add computes it in one instruction; otherwise Dekker's splitting gives the same
// value in plain products and sums, exact as long as no partial product overflows or underflows
// (the callers' ranges see to it). Both are in line: a call to the library's fma in software
// cost more than the pow it avoids.
inline double product_error(double x, double y, double p) {
#ifdef __FMA__
    return __builtin_fma(x, y, -p);
#else
    constexpr double split = 0x1p27 + 1;
    const double xs = split * x, xh = xs - (xs - x), xl = x - xh;
    const double ys = split * y, yh = ys - (ys - y), yl = y - yh;
    return ((xh * yh - p) + xh * yl + xl * yh) + xl * yl;
#endif
}

// The spacing of doubles at a positive normal p of biased exponent E >= 53: 2^(E - 1075), whose
// biased exponent is E - 52. Below a power of two it halves, so the finer side is taken there.
inline double fine_spacing(double p) {
    std::uint64_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    constexpr std::uint64_t fraction = (std::uint64_t{1} << 52) - 1;
    const std::uint64_t ulp_bits = (bits & ~fraction) - (std::uint64_t{52} << 52);
    double ulp;
    std::memcpy(&ulp, &ulp_bits, sizeof ulp);
    return (bits & fraction) == 0 ? ulp / 2 : ulp;
}

}  // namespace pypow_detail

// pow(x, 2.0) of the C library, bit for bit, mostly without calling it. x*x is x² correctly
// rounded, and the library's pow is within about half an ulp of x² as well (its worst case is
// documented below 0.52 ulp), so the two can differ only when x² lies very near the midpoint
// between two doubles. The exact error of x*x tells how near: far from the midpoint x*x is the
// answer, near it the library decides. Tiny and huge squares, whose error cannot be held
// exactly, go to the library too.
inline double pow_square(double x) {
    const double p = x * x;
    if (!(p >= 0x1p-960 && p <= 0x1p+1020)) [[unlikely]]
        return c_pow(x, 2.0);
    const double e = pypow_detail::product_error(x, x, p);  // x² = p + e exactly
    if (std::fabs(e) < 0.4 * pypow_detail::fine_spacing(p)) [[likely]]
        return p;
    return c_pow(x, 2.0);
}

// pow(x, 0.5) of the C library, bit for bit, mostly without calling it, as pow_square does:
// sqrt(x) is √x correctly rounded, so the two differ only when √x lies very near the midpoint
// between two doubles. The residual x - s² (s = sqrt(x)) places √x: √x - s = (x - s²)/(√x + s),
// so |√x - s| < 0.4 gap comes to |x - s²| < 0.8 s gap, up to roundings far below the margin.
inline double pow_root(double x) {
    if (!(x >= 0x1p-960 && x <= 0x1p+1020)) [[unlikely]]
        return c_pow(x, 0.5);
    const double s = std::sqrt(x);
    const double p = s * s;
    // x - p is exact (p lies within an ulp of x); the error of p makes the residual exact up to
    // a rounding far below the margin of the test.
    const double r = (x - p) - pypow_detail::product_error(s, s, p);
    if (std::fabs(r) < 0.8 * s * pypow_detail::fine_spacing(s)) [[likely]]
        return s;
    return c_pow(x, 0.5);
}

// The C library's pow(x, e), squares through pow_square.
inline double py_float_pow(double x, double e) { return e == 2.0 ? pow_square(x) : c_pow(x, e); }

}  // namespace brantel
