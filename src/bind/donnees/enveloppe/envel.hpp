// The class Envel of module enveloppe.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::enveloppe {
namespace py = pybind11;

void bind_envel(py::module_& m);

}  // namespace brantel::enveloppe
