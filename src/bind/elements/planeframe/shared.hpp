// What the node and beam bindings of brantel.elements.planeframe share.
#pragma once
#include <pybind11/pybind11.h>

#include <initializer_list>
#include <string>

#include "common/attributes.hpp"
#include "common/late.hpp"
#include "frame/beam.hpp"

namespace brantel::planeframe {
namespace py = pybind11;

// The module globals taken from geometrie, looked up at each call as the methods' code would.
struct Names {
    LateName Point, Repere, ID, DLL;
};
Names& names();

// The attribute names the nodes and beams set and read, interned once.
struct Keys {
    py::handle point, repere, deg, ddls, id, ndA, ndB, L, sol, E, I, S, k, nu, x, y, z, u, f, ra, a, b, c;
    py::handle normer, norme, kelem, kelem_geo, loc2GL, rotation;
};
const Keys& keys();

// f(*positional, **dict(zip(keywords, named))) by the vectorcall protocol: the calls the nodes
// and beams make for every object, without a dict built per call. `keywords` is a tuple of
// interned names, made once.
py::object call(py::handle f, std::initializer_list<py::handle> positional,
                std::initializer_list<py::handle> named = {}, py::handle keywords = py::handle());
// The tuple of the interned names given, made once by the caller (a static).
py::handle keyword_names(std::initializer_list<const char*> names);

// A value written on a DOF or a result: a one-element array (the 1 × 1 matrices the frame model
// writes) gives its element, anything else its float value as "%e" takes it (no text).
double number(py::handle v);
// v formatted as "%+12.3e", the interpreter's text for non-finite values included.
std::string e12(double v);
// A point-like object's three coordinates.
std::array<double, 3> coords(py::handle p);

void define_noeud(py::module_& m);
void define_poutre(py::module_& m);

}  // namespace brantel::planeframe
