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

// The contours and law lists paired as zip() pairs them; std::nullopt, with no exception
// pending, when some piece is not plain.
std::optional<section::Section> native_section(py::handle toles, py::handle lois);

}  // namespace brantel::cara
