// brantel.eqsys: stiffness equations with one mixed relation a·u + b·f = c per degree of freedom.
#include "common/eqsys.hpp"

#include "common/function.hpp"
#include "common/module.hpp"

namespace py = pybind11;

PYBIND11_MODULE(eqsys, m) {
    using namespace brantel;
    ModuleOptions options;
    import_as(m, "numpy", "numpy");
    def_function(m, "eqsys", {param("K"), param("D"), param("A"), param("B"), param("C")},
                 [](py::handle K, py::handle D, py::handle A, py::handle B, py::handle C) {
                     return solve_mixed(K, D, A, B, C);
                 });
}
