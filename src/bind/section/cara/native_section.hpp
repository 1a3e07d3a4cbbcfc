// Reading a section into the core when that runs none of the caller's code and changes no
// outcome: contours as plain lists or tuples of plain [x, y] numbers, and law lists made by
// lois. Anything else stays with the interpreter-level path.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>

#include "section/section.hpp"

namespace brantel::cara {
namespace py = pybind11;

// A float (subclasses read as float() reads them) or an int that a double holds exactly.
std::optional<double> plain_number(py::handle x);

// Fills `out` with the contours and law lists paired as zip() pairs them; false, with no
// exception pending, when some piece is not plain. Reads borrowed items only and allocates
// nothing once `out` has held a section as large.
bool read_section(py::handle toles, py::handle lois, section::Section& out);

}  // namespace brantel::cara
