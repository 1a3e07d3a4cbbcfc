// The steps of the export script, in order.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::meshout {
namespace py = pybind11;

// Imports, the wind study, the printed output folder, then the VTK file; the names the script
// leaves are bound in `m` as it goes.
void run(py::module_& m);

}  // namespace brantel::meshout
