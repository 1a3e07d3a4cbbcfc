#include "wind/floatops.hpp"

#include "numeric/float_rules.hpp"

namespace brantel::wind {

namespace {

// The float, or the exception that stands for the interpreter's refusal.
double checked(numeric::FloatResult r, const char* zero_division_message) {
    switch (r.refusal) {
        case numeric::FloatRefusal::none: break;
        case numeric::FloatRefusal::zero_division: throw zero_division(zero_division_message);
        case numeric::FloatRefusal::complex_result:
            // The interpreter's answer, a complex number, has no place in the wind formulas.
            throw std::domain_error("negative number cannot be raised to a fractional power");
        case numeric::FloatRefusal::overflow:
            throw std::overflow_error("(34, 'Numerical result out of range')");
    }
    return r.value;
}

}  // namespace

double py_div(double a, double b) { return checked(numeric::float_div(a, b), "float division by zero"); }

double py_pow(double a, double b) {
    return checked(numeric::float_pow(a, b), "0.0 cannot be raised to a negative power");
}

}  // namespace brantel::wind
