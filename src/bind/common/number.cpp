/*
 * Turns Python numbers into doubles, either through the interpreter's conversion, which may raise,
 * or through exact type checks that give nothing for other types.
 */
#include "common/number.hpp"

namespace brantel {

double as_double_slow(py::handle h) {
    double x = PyFloat_AsDouble(h.ptr());
    if (x == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return x;
}

std::optional<double> int_within(py::handle h, long long limit) {
    if (!PyLong_CheckExact(h.ptr())) return std::nullopt;
    int overflow = 0;
    const long long i = PyLong_AsLongLongAndOverflow(h.ptr(), &overflow);
    // On overflow i is -1, which would pass the range test alone.
    if (overflow != 0 || i > limit || i < -limit) return std::nullopt;
    return static_cast<double>(i);
}

std::optional<double> real_within(py::handle h, long long limit) {
    if (PyFloat_CheckExact(h.ptr())) return PyFloat_AS_DOUBLE(h.ptr());
    return int_within(h, limit);
}

}  // namespace brantel
