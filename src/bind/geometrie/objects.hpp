// The objects of module geometrie and the conversions its binding files share.
#pragma once
#include <pybind11/pybind11.h>

#include "geometry/frame.hpp"

namespace brantel::geometrie {
namespace py = pybind11;
using geometry::Frame;
using geometry::Vec3;

// Coordinates are kept as the objects given (ints, floats, numpy scalars...).
struct PointObj {
    py::object x, y, z;
};
struct SegmentObj {
    py::object ptA, ptB;
};
struct RepereObj {
    py::object x, y, z;  // axis points, global coordinates
};
struct IdObj {
    py::object name;
};
struct DllObj {
    py::object a, b, c, u, f, ra, id;
};

// A new Point of three floats.
py::object make_point(const Vec3& v);
// The coordinates of a Point (or of any object with x, y, z) as doubles.
Vec3 vec_of(py::handle p);
// The axes of a Repere (or of any object with axis points x, y, z) as doubles.
Frame frame_of(py::handle R);
// A new Repere whose axes are new Points of floats.
py::object make_repere(const Frame& R);

void bind_point(py::module_& m);
void bind_segment(py::module_& m);
void bind_repere(py::module_& m);
void bind_dof(py::module_& m);

}  // namespace brantel::geometrie
