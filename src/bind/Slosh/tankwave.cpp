// brantel.Slosh.tankwave: plane potential problems by the direct boundary-element method, with
// constant straight elements collocated at their midpoints.
#include "Slosh/tankwave/names.hpp"
#include "common/function.hpp"
#include "common/module.hpp"

namespace py = pybind11;
using namespace brantel;

namespace brantel::tankwave {
// Binds the plane boundary-element solver to Python and owns the one Names record that its
// functions share. names() builds the record on first use; module initialisation imports numpy,
// defines the five functions, then fills the record. The solver and the kernels read numpy, eqsys,
// G_ij and H_ij through it at call time, so a name rebound in the module takes effect, and they
// ask the same record whether the native path still applies.
Names& names() {
    static Names n;
    return n;
}
}  // namespace brantel::tankwave

PYBIND11_MODULE(tankwave, m) {
    ModuleOptions options;
    import_as(m, "numpy", "numpy");
    const auto kernel_params = [] {
        return std::vector<Param>{param("X1"), param("Y1"), param("X2"),
                                  param("Y2"), param("Xc"), param("Yc")};
    };
    // The module's own solver, under the names its boundary matrices take.
    def_function(m, "eqsys", {param("D"), param("S"), param("A"), param("B"), param("C")},
                 [](py::handle D, py::handle S, py::handle A, py::handle B, py::handle C) {
                     return tankwave::eqsys(D, S, A, B, C);
                 });
    def_function(m, "lecDonnees", {param("filename")}, [](py::handle f) { return tankwave::lecDonnees(f); });
    def_function(m, "tankwave", {param("Elem"), param("Cond"), param("Perm")},
                 [](py::handle E, py::handle C, py::handle P) { return tankwave::tankwave(E, C, P); });
    def_function_args(m, "G_ij", kernel_params(),
                      [](std::vector<py::object>& a) { return tankwave::G_ij(a); });
    def_function_args(m, "H_ij", kernel_params(),
                      [](std::vector<py::object>& a) { return tankwave::H_ij(a); });

    tankwave::Names& n = tankwave::names();
    n.numpy = LateName(m, "numpy");
    n.eqsys = LateName(m, "eqsys");
    n.G_ij = LateName(m, "G_ij");
    n.H_ij = LateName(m, "H_ij");
    // release() gives up ownership without dropping the reference, so the type stays alive behind
    // the bare handle that the kernels compare against and call.
    n.float64 = py::object(py::module_::import("numpy").attr("float64")).release();
}
