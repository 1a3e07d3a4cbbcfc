// brantel.acier.fatigue: S-N curve of a detail category, stress-range densities, Weibull wind
// climate and fatigue damage sums.
#include "acier/fatigue/state.hpp"
#include "common/module.hpp"

namespace py = pybind11;

namespace brantel::acier {

FatigueState& state() {
    static FatigueState s;
    return s;
}

}  // namespace brantel::acier

PYBIND11_MODULE(fatigue, m) {
    using namespace brantel;
    ModuleOptions options;
    import_as(m, "np", "numpy");
    import_from(m, "scipy", "integrate", "integrate");
    import_from(m, "math", "exp", "exp");
    acier::define_classes(m);
    acier::define_functions(m);

    acier::FatigueState& st = acier::state();
    st.Dirlik_name = LateName(m, "Dirlik");
    st.Holmes_name = LateName(m, "Holmes");
    st.endom_name = LateName(m, "endom");
    st.exp_name = LateName(m, "exp");
    st.integrate_name = LateName(m, "integrate");
    st.np_name = LateName(m, "np");
    st.quad = py::object(m.attr("integrate").attr("quad")).release();
}
