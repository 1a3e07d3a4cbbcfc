// Private module exposing pieces of the binding toolkit to the test suite.
#include "common/function.hpp"
#include "common/module.hpp"
#include "common/text.hpp"

namespace py = pybind11;

PYBIND11_MODULE(_toolkit, m) {
    brantel::ModuleOptions options;
    brantel::def_function(m, "float_str", {brantel::param("x")}, [](py::object x) { return brantel::float_str(x.cast<double>()); }, "str() of a float, as the package writes it.");
}
