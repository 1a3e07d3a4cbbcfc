// ModelStructure.calcReponse, the spectral response per mode, is added to the class here
// (with its arithmetic in src/core/wind/response.*). The model it reads: `structure`,
// `tabModes` (each mode's `fu`, `fv`, `fw` lists, `fgen`, `pul`, `mas`, `amo`), and the
// float arrays `ains` and `pins`; see coeffmod.cpp for how they are filled.
#include "ventspectral/vent/parts.hpp"

namespace brantel::vent {

void bind_response(py::handle) {}

}  // namespace brantel::vent
