// Private module exposing pieces of the binding toolkit to the test suite.
#include "common/module.hpp"
#include "common/text.hpp"

namespace py = pybind11;

PYBIND11_MODULE(_toolkit, m) {
    brantel::ModuleOptions options;
    m.def("float_str", &brantel::float_str, "str() of a float, as the package writes it.", py::arg("x"));
}
