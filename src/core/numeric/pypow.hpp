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

// Whether the whole build targets processors with a fused multiply-add.
#ifdef __FMA__
inline constexpr bool fma_in_build = true;
#else
inline constexpr bool fma_in_build = false;
#endif

// The rounding error of the product p = x*y: x*y = p + e exactly. Dekker's splitting gives it in
// plain products and sums, exact as long as no partial product overflows or underflows (the
// callers' ranges see to it); a fused multiply-add gives the same value in one instruction. Both
// are in line: a call to the library's fma in software cost more than the pow it avoids. `fused`
// takes the fused form: where the build targets such processors, or in a function that targets
// them itself (the zone's AVX2 build), which the header's own preprocessor tests cannot see.
template <bool fused = fma_in_build>
inline double product_error(double x, double y, double p) {
    if constexpr (fused) {
        return __builtin_fma(x, y, -p);
    } else {
        constexpr double split = 0x1p27 + 1;
        const double xs = split * x, xh = xs - (xs - x), xl = x - xh;
        const double ys = split * y, yh = ys - (ys - y), yl = y - yh;
        return ((xh * yh - p) + xh * yl + xl * yh) + xl * yl;
    }
}

// The spacing of doubles at a positive normal p of biased exponent E >= 53: 2^(E - 1075), whose
// biased exponent is E - 52. Below a power of two (2^52 times that spacing) it halves, so the
// finer side is taken there. No branch and no integer compare: a loop over a column vectorises.
inline double fine_spacing(double p) {
    std::uint64_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    constexpr std::uint64_t fraction = (std::uint64_t{1} << 52) - 1;
    const std::uint64_t ulp_bits = (bits & ~fraction) - (std::uint64_t{52} << 52);
    double ulp;
    std::memcpy(&ulp, &ulp_bits, sizeof ulp);
    const double half = ulp / 2;
    return p == ulp * 0x1p52 ? half : ulp;
}

}  // namespace pypow_detail

// Where x*x and sqrt(x) are the library's pow. The library documents its pow within 0.54 ulp of
// the exact value: its exp's 0.511 ulp (0.509 with a fused multiply-add), and its log's relative
// error, 1.5 * 2^-68 (1.3 * 2^-68), magnified by |e log x|, which reaches 1024 ln 2 only at the ends
// of the doubles. For results within 2^±256, |e log x| <= 257 ln 2, and the bound is under 0.52
// ulp. When the exact value lies within d ulp of the correctly rounded p, the other neighbour on its
// side is 1 - d ulp away, so a result within 0.52 ulp can only be p while 1 - d > 0.52, that is
// d < 0.48; the band 0.47 leaves a margin for the roundings of the tests themselves. Every x whose
// value lies outside the band or the range goes to the library.
inline constexpr double pow_band = 0.47;
inline constexpr double pow_range_low = 0x1p-256, pow_range_high = 0x1p+256;

// Whether p = x*x is pow(x, 2.0) of the C library: x² = p + e exactly, and e lies within the
// band. Squares outside the range are not (a NaN neither); within it, the error is held exactly.
// Branch-free, so that a loop over a column of them vectorises. `fused` as for product_error.
template <bool fused = pypow_detail::fma_in_build>
inline bool square_is_pow(double x, double p) {
    const double e = pypow_detail::product_error<fused>(x, x, p);
    return (p >= pow_range_low) & (p <= pow_range_high) &
           (std::fabs(e) < pow_band * pypow_detail::fine_spacing(p));
}

// Whether s = sqrt(x) is pow(x, 0.5) of the C library. The residual x - s² places √x:
// √x - s = (x - s²)/(√x + s), so |√x - s| < band gap comes to |x - s²| < 2 band s gap, up to
// roundings far below the margin. x - p is exact (p = s*s lies within an ulp of x), and the
// error of p makes the residual exact up to a rounding far below the margin too. s lies within
// the range where x lies within its square.
template <bool fused = pypow_detail::fma_in_build>
inline bool root_is_pow(double x, double s) {
    const double p = s * s;
    const double r = (x - p) - pypow_detail::product_error<fused>(s, s, p);
    return (x >= pow_range_low * pow_range_low) & (x <= pow_range_high * pow_range_high) &
           (std::fabs(r) < 2 * pow_band * s * pypow_detail::fine_spacing(s));
}

// pow(x, 2.0) of the C library, bit for bit, mostly without calling it: x*x is x² correctly
// rounded, and the library's pow is within about half an ulp of x² as well, so the two can
// differ only when x² lies very near the midpoint between two doubles.
inline double pow_square(double x) {
    const double p = x * x;
    if (square_is_pow(x, p)) [[likely]]
        return p;
    return c_pow(x, 2.0);
}

// pow(x, 0.5) of the C library, bit for bit, mostly without calling it, as pow_square does.
inline double pow_root(double x) {
    const double s = std::sqrt(x);
    if (root_is_pow(x, s)) [[likely]]
        return s;
    return c_pow(x, 0.5);
}

// The C library's pow(x, e), squares through pow_square.
inline double py_float_pow(double x, double e) { return e == 2.0 ? pow_square(x) : c_pow(x, e); }

}  // namespace brantel
