// brantel.modele: the plane frame model, its numbering, assembly, static solution and report.
#include "common/module.hpp"
#include "modele/parts.hpp"

PYBIND11_MODULE(modele, m) {
    using namespace brantel;
    ModuleOptions options;
    import_as(m, "numpy", "numpy");
    import_from(m, "eqsys", "eqsys", "eqsys");
    modele::define_model(m);
}
