// Float arithmetic with the interpreter's failures: the wind formulas divide and raise to
// powers on values that may be zero, and a script expects ZeroDivisionError there, not inf.
#pragma once
#include <stdexcept>

namespace brantel::wind {

// Division or power whose float result the interpreter refuses (ZeroDivisionError).
struct zero_division : std::domain_error {
    using std::domain_error::domain_error;
};

// a / b; zero_division "float division by zero" when b is zero.
double py_div(double a, double b);
// a ** b as float.__pow__ computes it: zero_division for 0.0 to a negative power,
// std::domain_error for a negative number to a fractional power (a complex number),
// std::overflow_error when a finite power overflows.
double py_pow(double a, double b);

}  // namespace brantel::wind
