// The class ModelVent of module mvent.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::mvent {
namespace py = pybind11;

void bind_model_vent(py::module_& m);

}  // namespace brantel::mvent
