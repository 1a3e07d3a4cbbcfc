// The legacy VTK picture of a wind study's elements.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::meshout {
namespace py = pybind11;

// Writes the POLYDATA file into the open text file `file`, one write call per line: the end
// points of every element of `structure`, one line per element, and uloc and vloc at both ends.
void write_vtk(py::handle file, const py::list& structure);

}  // namespace brantel::meshout
