#include "common/number.hpp"

namespace brantel {

double as_double(py::handle h) {
    double x = PyFloat_AsDouble(h.ptr());
    if (x == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return x;
}

}  // namespace brantel
