// ModelStructure: the structure model under wind. Each method lives in its own file.
#include "common/pyclass.hpp"
#include "common/wind_errors.hpp"
#include "ventspectral/vent/parts.hpp"

namespace brantel::vent {

void bind_model(py::module_& m) {
    translate_wind_errors();
    py::object cls = make_class(m, "ModelStructure");
    py::object sep = py::module_::import("os").attr("sep");
    // The trailing separator matters: load joins folder and file name by plain concatenation, so
    // with "/" the default gives "./DONNEES/" + "CARACTY1".
    py::str data_folder(py::str(".") + sep + py::str("DONNEES") + sep);
    add_method(
        cls, "__init__", {param("mvent"), param("pathdon", data_folder), param("path", py::str(""))},
        [](py::handle self, const std::vector<py::object>& a) {
            // These containers must exist before load, which fills them in place; creating them
            // here also gives each instance its own.
            py::setattr(self, "tabTypes", py::dict());
            py::setattr(self, "tabScan", py::dict());
            py::setattr(self, "tabModes", py::list());
            py::setattr(self, "structure", py::list());
            py::setattr(self, "mvent", a[0]);  // before loading, which reads the wind frame
            self.attr("load")(a[1], a[2]);
            // Counted after load, so three loaded modes give 3 x 3 zeros and none gives 0 x 0.
            // During that load fit_matrices finds neither matrix and skips both.
            const auto n = py::len(self.attr("tabModes"));
            py::object np = names().np.get();
            py::setattr(self, "ains", np.attr("zeros")(py::make_tuple(n, n)));
            py::setattr(self, "pins", np.attr("zeros")(py::make_tuple(n, n)));
            return py::none();
        },
        "mvent modèle de vent\n        path = chemin des modes\n        ");
    bind_load(cls);
    bind_coeffmod(cls);
    bind_response(cls);
}

}  // namespace brantel::vent
