// The double of the fast path: the interpreter's float arithmetic, bit for bit, except that
// every operation the interpreter would refuse throws Fault instead of yielding inf or nan.
#pragma once

#include <cmath>
#include <concepts>

#include "laws/law.hpp"
#include "numeric/float_rules.hpp"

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
    friend Real operator/(Real a, Real b) { return plain(numeric::float_div(a.v_, b.v_)); }
    // float ** float; where the interpreter raises or answers a complex, it does it.
    friend Real pow(Real a, Real b) { return plain(numeric::float_pow(a.v_, b.v_)); }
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
    static Real plain(numeric::FloatResult r) {
        if (r.refusal != numeric::FloatRefusal::none) throw Fault();
        return r.value;
    }
    double v_;
};

}  // namespace brantel::laws
