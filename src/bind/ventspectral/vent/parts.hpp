// The pieces of module vent (one file each) and what they share.
#pragma once
#include <pybind11/pybind11.h>

#include "common/late.hpp"

namespace brantel::vent {
namespace py = pybind11;

// The module's names that its functions look up at each call, as the interpreter does for
// the globals of a function (rebinding them changes what the functions use).
struct Names {
    LateName np, Point, Segment, Element, Mode, fnmatch;
};
const Names& names();
// Binds the look-ups once the module's names are all bound.
void bind_names(py::module_& m);
// `item in container`, as the interpreter tests it.
bool contains(py::handle container, py::handle item);
// folder + os.sep + file, by the interpreter's `+` on the folder given.
py::object in_folder(py::handle folder, const char* file);

// The classes, in the order the module binds them.
void bind_element(py::module_& m);
void bind_mode(py::module_& m);
void bind_model(py::module_& m);

// Element's own lookup methods, to tell whether an element still uses them.
py::handle element_get();
py::handle element_getscan();

// The methods of ModelStructure, one file each.
void bind_load(py::handle cls);
void bind_coeffmod(py::handle cls);
void bind_response(py::handle cls);

}  // namespace brantel::vent
