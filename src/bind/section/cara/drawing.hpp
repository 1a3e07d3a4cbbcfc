// The drawing functions of the module (interaction diagram, stress drawings), bound after
// `pivot` in the module's order.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::cara {

void bind_drawing(pybind11::module_& m);  // diagramme, des_sigma, des_sigma_sec, des_sec

}  // namespace brantel::cara
