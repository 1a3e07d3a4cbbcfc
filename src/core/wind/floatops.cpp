#include "wind/floatops.hpp"

#include <cmath>

#include "numeric/pypow.hpp"

namespace brantel::wind {

double py_div(double a, double b) {
    if (b == 0.0) throw zero_division("float division by zero");
    return a / b;
}

double py_pow(double a, double b) {
    if (b == 0.0) return 1.0;
    if (a == 0.0 && b < 0.0) throw zero_division("0.0 cannot be raised to a negative power");
    if (a < 0.0 && std::isfinite(a) && std::isfinite(b) && b != std::floor(b)) {
        throw std::domain_error("negative number cannot be raised to a fractional power");
    }
    const double r = py_float_pow(a, b);  // squares by the exact fast product
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
        throw std::overflow_error("(34, 'Numerical result out of range')");
    }
    return r;
}

}  // namespace brantel::wind
