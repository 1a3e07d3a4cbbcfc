// Float arithmetic exactly as the interpreter does it, on plain doubles.
//
// A formula written once over its number type runs on Strict when every operand is a plain
// float. The interpreter's float arithmetic is IEEE arithmetic except at a few points where
// it raises or changes type (division by zero, powers of zero or of negative numbers,
// overflowing powers, the math module's range and domain errors). At those points Strict
// throws NotPlainFloat instead of guessing, and the caller evaluates the same formula again
// with the interpreter's own numbers (PyNum), which raise or return exactly what Python
// would. Formulas must therefore be free of side effects up to their result.
//
// No Python header: core code templated over its number type can be run on Strict too.
#pragma once
#include <cmath>
#include <concepts>

#include "numeric/float_rules.hpp"

namespace brantel {

struct NotPlainFloat {};

class Strict {
  public:
    Strict() = default;
    Strict(double v) : v_(v) {}  // NOLINT: literals and doubles take part in formulas as floats
    template <std::integral I>
    Strict(I i) : v_(static_cast<double>(i)) {}  // NOLINT: int literals, as `2 * x` converts 2

    double value() const { return v_; }
    explicit operator double() const { return v_; }

    friend Strict operator+(Strict a, Strict b) { return a.v_ + b.v_; }
    friend Strict operator-(Strict a, Strict b) { return a.v_ - b.v_; }
    friend Strict operator*(Strict a, Strict b) { return a.v_ * b.v_; }
    friend Strict operator-(Strict a) { return -a.v_; }
    friend Strict operator/(Strict a, Strict b) { return plain(numeric::float_div(a.v_, b.v_)); }
    // float.__pow__; where it raises or answers a complex, the interpreter does it.
    friend Strict pow(Strict a, Strict b) { return plain(numeric::float_pow(a.v_, b.v_)); }

    friend bool operator<(Strict a, Strict b) { return a.v_ < b.v_; }
    friend bool operator<=(Strict a, Strict b) { return a.v_ <= b.v_; }
    friend bool operator>(Strict a, Strict b) { return a.v_ > b.v_; }
    friend bool operator>=(Strict a, Strict b) { return a.v_ >= b.v_; }
    friend bool operator==(Strict a, Strict b) { return a.v_ == b.v_; }

  private:
    static Strict plain(numeric::FloatResult r) {
        if (r.refusal != numeric::FloatRefusal::none) throw NotPlainFloat{};
        return r.value;
    }
    double v_ = 0.0;
};

// The math module's exp and log on floats, with the same refusals.
struct StrictMath {
    Strict exp(Strict x) const {
        const double r = std::exp(x.value());
        if (std::isinf(r) && std::isfinite(x.value())) throw NotPlainFloat{};  // "math range error"
        return r;
    }
    Strict log(Strict x) const {
        if (x.value() <= 0.0) throw NotPlainFloat{};  // "math domain error"
        return std::log(x.value());
    }
    // A power whose complex values the package refuses: on floats, pow already leaves them to
    // the interpreter's path, which refuses them.
    Strict real_pow(Strict base, Strict e) const { return pow(base, e); }
};

}  // namespace brantel
