// The classes of module geometrie and what its binding files share. Their objects are made by
// the hundred thousand in a frame model: they are record classes, plain C++ objects with fixed
// attributes. Points, frames and segments take no others and stay outside the collector; ID and
// DLL take further attributes, as the frame models may number or tag them.
#pragma once
#include <pybind11/pybind11.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "common/attributes.hpp"
#include "common/record_class.hpp"
#include "geometry/frame.hpp"

namespace brantel::geometrie {
namespace py = pybind11;
using geometry::Frame;
using geometry::Vec3;
using Args = const std::vector<py::object>&;

// The module's own classes, borrowed from the module that holds them.
struct Classes {
    py::handle Point, Segment, Repere, ID, DLL;
};
Classes& classes();

// The attribute names the classes set and read, interned once so that no call builds them.
struct Keys {
    py::handle x, y, z, ptA, ptB, name, a, b, c, u, f, ra, id;
};
const Keys& keys();

using Attribute = std::pair<py::handle, py::handle>;
// isinstance(obj, cls).
bool is_a(py::handle obj, py::handle cls);
// Sets every field of an instance of the record class cls, the attributes given in field order:
// in place for an instance of cls itself, by setattr for a subclass instance (whose properties
// must be heard).
void assign(py::handle obj, py::handle cls, std::initializer_list<Attribute> attributes);
// A new instance of cls with its fields given in order, made as cls.__new__(cls) makes it: the
// results of the operators, whose attributes are known, skip __init__.
py::object instance(py::handle cls, std::initializer_list<Attribute> attributes);

// A new Point of three floats, or of the three objects given.
py::object make_point(const Vec3& v);
py::object make_point(py::handle x, py::handle y, py::handle z);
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
