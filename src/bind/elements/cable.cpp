// brantel.elements.cable: the elastic catenary cable (tension, shape, reactions, unstressed
// length) and its self-check against a reference cable.
#include "common/late.hpp"
#include "common/module.hpp"
#include "elements/cable/parts.hpp"

namespace py = pybind11;

namespace brantel::cable_bind {

Names& names() {
    static Names n;
    return n;
}

}  // namespace brantel::cable_bind

PYBIND11_MODULE(cable, m) {
    using namespace brantel;
    ModuleOptions options;
    import_as(m, "scipy", "scipy");
    py::module_::import("scipy.integrate");
    py::module_::import("scipy.optimize");
    import_as(m, "unittest", "unittest");
    cable_bind::define_functions(m);
    auto& n = cable_bind::names();
    n.tension = LateName(m, "tension");
    n.point = LateName(m, "point");
    n.tensionini = LateName(m, "tensionini");
    n.longvide = LateName(m, "longvide");
    n.scipy = LateName(m, "scipy");
    cable_bind::define_test(m);
    // Run as the main program (python -m), the package's import hook runs unittest.main();
    // an import runs nothing, as the module's name is never "__main__" here.
}
