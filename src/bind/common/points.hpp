// Points and frames of the geometry module read through their attributes (`x`, `y`, `z`), so
// that any module can use them without sharing C++ types with the module that defines them.
#pragma once
#include <pybind11/pybind11.h>

#include "geometry/frame.hpp"

namespace brantel {
namespace py = pybind11;

// (p.x, p.y, p.z) as doubles.
geometry::Vec3 point_values(py::handle p);
// The axes R.x, R.y, R.z, each read with point_values.
geometry::Frame frame_values(py::handle R);

}  // namespace brantel
