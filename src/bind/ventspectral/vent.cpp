// Module vent: the spectral wind response of a structure.
#include "common/module.hpp"
#include "ventspectral/vent/parts.hpp"

namespace py = pybind11;

PYBIND11_MODULE(vent, m) {
    brantel::ModuleOptions options;
    brantel::import_as(m, "sys", "sys");
    brantel::import_as(m, "os", "os");
    brantel::import_as(m, "math", "math");
    brantel::import_as(m, "operator", "operator");
    brantel::import_as(m, "pandas", "pandas");
    brantel::import_as(m, "numpy", "numpy");
    brantel::import_as(m, "plt", "matplotlib.pyplot");
    brantel::import_as(m, "functools", "functools");
    brantel::import_star(m, "brantel.geometrie");
    brantel::import_as(m, "fnmatch", "fnmatch");
    // Repeated after the star import, so `pandas` names the library even if brantel.geometrie
    // exports something under that name.
    brantel::import_as(m, "pandas", "pandas");

    brantel::vent::bind_element(m);
    brantel::vent::bind_mode(m);
    brantel::vent::bind_model(m);
    // Comes last, once the imports and the three binding steps above have put their names in the
    // module.
    brantel::vent::bind_names(m);
}
