// The interpreter's float arithmetic where it is more than IEEE arithmetic: what float division
// and float ** float refuse, and what they answer at zeros, infinities and NaNs. One set of
// rules for every fast path that stands in for the interpreter's floats; each path turns a
// refusal into its own way out (an exception of its own, or the interpreter's own evaluation).
#pragma once
#include <cmath>

#include "numeric/pypow.hpp"

namespace brantel::numeric {

// What the interpreter does instead of returning a float.
enum class FloatRefusal {
    none,
    zero_division,  // ZeroDivisionError: x / 0.0, 0.0 ** negative
    complex_result, // a negative number to a fractional power: the interpreter answers a complex
    overflow,       // OverflowError: a finite power beyond the doubles
};

struct FloatResult {
    double value = 0.0;  // meaningful when refusal is none
    FloatRefusal refusal = FloatRefusal::none;
};

// float / float: ZeroDivisionError "float division by zero" at a zero divisor.
inline FloatResult float_div(double a, double b) {
    if (b == 0.0) return {0.0, FloatRefusal::zero_division};
    return {a / b};
}

namespace detail {
inline bool odd_integer(double w) { return std::fmod(std::fabs(w), 2.0) == 1.0; }
}  // namespace detail

// float ** float as float.__pow__ computes it, its special cases in its order.
inline FloatResult float_pow(double v, double w) {
    if (w == 0.0) return {1.0};  // even 0.0 ** 0.0 and nan ** 0.0
    if (std::isnan(v)) return {v};
    if (std::isnan(w)) return {v == 1.0 ? 1.0 : w};
    if (std::isinf(w)) {
        const double av = std::fabs(v);
        if (av == 1.0) return {1.0};
        return {(w > 0.0) == (av > 1.0) ? std::fabs(w) : 0.0};
    }
    if (std::isinf(v)) {
        const bool odd = detail::odd_integer(w);
        if (w > 0.0) return {odd ? v : std::fabs(v)};
        return {odd ? std::copysign(0.0, v) : 0.0};
    }
    if (v == 0.0) {
        if (w < 0.0) return {0.0, FloatRefusal::zero_division};
        return {detail::odd_integer(w) ? v : 0.0};
    }
    bool negate = false;
    if (v < 0.0) {
        if (w != std::floor(w)) return {0.0, FloatRefusal::complex_result};
        v = -v;
        negate = detail::odd_integer(w);
    }
    if (v == 1.0) return {negate ? -1.0 : 1.0};
    double r = py_float_pow(v, w);
    if (std::isinf(r)) return {0.0, FloatRefusal::overflow};  // the platform's ERANGE
    return {negate ? -r : r};
}

}  // namespace brantel::numeric
