// pandas and numpy through their own Python APIs: the package never re-implements CSV.
#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

namespace brantel {
namespace py = pybind11;

// pandas.read_csv(file, sep=" *; *", engine="python"): the semicolon tables of the package.
py::object read_semicolon_table(py::handle file);
// The same with a comment character (read_csv's `comment`): from it to the end of a line is ignored.
py::object read_semicolon_table(py::handle file, const char* comment);
// The values of a column (or any sequence of numbers) as doubles, via numpy.asarray(..., float).
std::vector<double> to_doubles(py::handle values);
// A new 1-D float array holding `values`.
py::array_t<double> to_array(const std::vector<double>& values);

}  // namespace brantel
