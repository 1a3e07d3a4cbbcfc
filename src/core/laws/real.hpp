// The double of the fast path: the interpreter's float arithmetic, bit for bit, except that
// every operation the interpreter would refuse throws Fault instead of yielding inf or nan.
#pragma once

#include <cmath>
#include <concepts>

#include "laws/law.hpp"
#include "numeric/pypow.hpp"

namespace brantel::laws {

class Real {
  public:
    Real(double v) : v_(v) {}
    template <std::integral I>
    Real(I i) : v_(static_cast<double>(i)) {}

    double value() const { return v_; }

    friend Real operator+(Real a, Real b) { return a.v_ + b.v_; }
    friend Real operator-(Real a, Real b) { return a.v_ - b.v_; }
    friend Real operator*(Real a, Real b) { return a.v_ * b.v_; }
    friend Real operator-(Real a) { return -a.v_; }
    friend Real operator/(Real a, Real b) {
        if (b.v_ == 0.0) throw Fault();  // ZeroDivisionError
        return a.v_ / b.v_;
    }
    // float ** float: zero to a negative power, a negative base to a fractional power (a complex
    // result) and overflow are the interpreter's business; so are non-finite operands, which it
    // special-cases.
    friend Real pow(Real a, Real b) {
        if (!std::isfinite(a.v_) || !std::isfinite(b.v_)) throw Fault();
        if (a.v_ == 0.0 && b.v_ < 0.0) throw Fault();
        if (a.v_ < 0.0 && b.v_ != std::floor(b.v_)) throw Fault();
        double r = py_float_pow(a.v_, b.v_);
        if (!std::isfinite(r)) throw Fault();  // OverflowError
        return r;
    }
    // math.log: a domain error at or below zero.
    friend Real log(Real x) {
        if (!(x.v_ > 0.0) || !std::isfinite(x.v_)) throw Fault();
        return std::log(x.v_);
    }
    friend Real abs(Real x) { return std::fabs(x.v_); }
    friend Real copysign(Real a, Real b) { return std::copysign(a.v_, b.v_); }

    friend bool operator<(Real a, Real b) { return a.v_ < b.v_; }
    friend bool operator<=(Real a, Real b) { return a.v_ <= b.v_; }
    friend bool operator>(Real a, Real b) { return a.v_ > b.v_; }
    friend bool operator>=(Real a, Real b) { return a.v_ >= b.v_; }

  private:
    double v_;
};

}  // namespace brantel::laws
