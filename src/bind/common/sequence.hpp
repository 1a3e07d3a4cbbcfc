// Containers whose items and length the native paths may read directly.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel {
namespace py = pybind11;

// Exactly a list or a tuple: no subclass, whose indexing or iteration could run Python code.
inline bool plain_sequence(py::handle h) { return PyList_CheckExact(h.ptr()) || PyTuple_CheckExact(h.ptr()); }

}  // namespace brantel
