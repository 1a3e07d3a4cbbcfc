// brantel.donnees.enveloppe: envelope tables of results indexed by element, node and
// signed criterion code.
#include "common/module.hpp"
#include "donnees/enveloppe/envel.hpp"

namespace py = pybind11;

PYBIND11_MODULE(enveloppe, m) {
    brantel::ModuleOptions options;
    brantel::import_as(m, "pandas", "pandas");
    brantel::enveloppe::bind_envel(m);
}
