// brantel.mvent (also the top-level module `mvent`): the wind model ModelVent.
#include "common/module.hpp"
#include "common/pyclass.hpp"
#include "mvent/model.hpp"

namespace py = pybind11;

PYBIND11_MODULE(mvent, m) {
    brantel::ModuleOptions options;
    m.doc() =
        "The wind model handed to ventspectral.vent.ModelStructure.\n"
        "\n"
        "ModelVent: a power-law mean speed over the height, Kaimal-type one-sided turbulence\n"
        "spectra, an exponential squared coherence and an exponential correlation between\n"
        "elements. Heights are the z of the element midpoints in global axes, distances those\n"
        "between midpoints, whatever the wind frame `repvent`.";
    // Puts Repere among this module's names, where the LateName made at the end of bind_model_vent
    // refers to it: a ModelVent built without repvent calls it to get its default wind frame.
    brantel::import_from(m, "brantel.geometrie", "Repere", "Repere");
    brantel::mvent::bind_model_vent(m);
}
