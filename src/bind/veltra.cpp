// brantel.veltra (also the top-level module `veltra`): the wind model of the VTK export,
// ModelVentVELTRA(uref, rho), the ModelVent of module mvent at that reference speed and air
// density, every other parameter at ModelVent's defaults but the wind frame: its x axis starts
// vertical (global z), so that the export's quarter turn about global y lays the wind along
// global x, horizontal, as a study with z upwards expects.
#include "common/module.hpp"
#include "common/pyclass.hpp"

namespace py = pybind11;
using brantel::param;

PYBIND11_MODULE(veltra, m) {
    brantel::ModuleOptions options;
    brantel::import_from(m, "brantel.mvent", "ModelVent", "ModelVent");
    py::object cls = brantel::make_class(
        m, "ModelVentVELTRA", py::make_tuple(m.attr("ModelVent")),
        "The wind model ModelVent at the reference speed uref (m/s) and the air\n"
        "    density rho (kg/m3), its other parameters at their defaults; its wind frame\n"
        "    starts with the x axis vertical (global z).");
    brantel::add_method(
        cls, "__init__", {param("uref"), param("rho")},
        [base = py::object(m.attr("ModelVent"))](py::handle self, const std::vector<py::object>& a) {
            py::module_ geometrie = py::module_::import("brantel.geometrie");
            py::object vertical = geometrie.attr("Repere")(py::arg("x") = geometrie.attr("Point")(0, 0, 1));
            base.attr("__init__")(self, py::arg("uref") = a[0], py::arg("rho") = a[1],
                                  py::arg("repvent") = vertical);
            return py::none();
        });
}
