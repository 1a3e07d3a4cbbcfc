// brantel.prec.multispan: preliminary design of a prestressed continuous beam on the caller's
// Moments and Carac tables (section properties, tendon zone and its clipping, prestress bounds,
// concordant tendon, result table and figures).
#include "common/module.hpp"
#include "prec/errors.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

static ModuleNames* module_names = nullptr;
const ModuleNames& names() { return *module_names; }

}  // namespace brantel::prec

PYBIND11_MODULE(multispan, m) {
    using namespace brantel;
    ModuleOptions options;
    prec::register_beam_errors();
    import_as(m, "np", "numpy");
    import_as(m, "plt", "matplotlib.pyplot");
    import_as(m, "mticker", "matplotlib.ticker");
    prec::def_intcarac(m);
    prec::def_zone(m);
    prec::def_clipping(m);
    prec::def_integrals(m);
    prec::def_conditions(m);
    prec::def_concordant(m);
    prec::def_figures(m);
    prec::def_kernels(m);
    prec::module_names = new prec::ModuleNames{LateName(m, "np"), LateName(m, "plt"), LateName(m, "mticker")};
}
