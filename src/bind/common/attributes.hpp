// Attributes read and set by names made once: the hot loops that build and read thousands of
// objects then make no new string per access, as obj.attr("name") does.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel {
namespace py = pybind11;

// The interned text `name`, kept for the life of the process.
py::handle interned(const char* name);

// obj.key and obj.key = value, with the interpreter's exceptions.
py::object get_attr(py::handle obj, py::handle key);
void set_attr(py::handle obj, py::handle key, py::handle value);

}  // namespace brantel
