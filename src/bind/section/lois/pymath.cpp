#include "section/lois/pymath.hpp"

namespace brantel {

namespace {

py::handle math_function(const char* name) {
    return py::object(py::module_::import("math").attr(name)).release();  // kept for the life of the process
}

}  // namespace

PyNum log(const PyNum& x) {
    static py::handle f = math_function("log");
    return PyNum(f(x.object()));
}

PyNum copysign(const PyNum& a, const PyNum& b) {
    static py::handle f = math_function("copysign");
    return PyNum(f(a.object(), b.object()));
}

}  // namespace brantel
