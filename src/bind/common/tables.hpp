// pandas and numpy through their own Python APIs: the package never re-implements CSV.
#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <span>
#include <string>
#include <vector>

namespace brantel {
namespace py = pybind11;

// pandas.read_csv(file, sep=" *; *", engine="python"): the semicolon tables of the package.
py::object read_semicolon_table(py::handle file);
// The same with a comment character (read_csv's `comment`): from it to the end of a line is ignored.
py::object read_semicolon_table(py::handle file, const char* comment);

using FloatArray = py::array_t<double, py::array::c_style | py::array::forcecast>;
// A caller's numbers (a sequence, nested sequences, an array, a column) as
// numpy.asarray(values, float), C-contiguous. Items are read as as_double reads one number:
// text and None, which numpy's conversion would parse or turn into NaN, raise the interpreter's
// TypeError. Any other value that is no number raises numpy's own exception (pybind11's
// array_t::ensure would clear it and leave an internal error instead).
FloatArray float_array(py::handle values);
// A column of a table read from a file, whose cells require_numbers has checked: its text
// cells are converted as float() converts them (pandas leaves a column as text when one of its
// cells is no number it parses). A failure also names `what` (a column, a file) and the first
// item that is no number: "<numpy's message> (<what>, item <i>)", i from 0, of numpy's
// exception type and chained to numpy's exception.
FloatArray file_column_array(py::handle values, const std::string& what);
// The values of a column (or any sequence of numbers) as doubles, via float_array.
std::vector<double> to_doubles(py::handle values);
// A new 1-D array holding a copy of `values`.
py::array_t<double> to_array(std::span<const double> values);
py::array_t<int> to_array(std::span<const int> values);

using Labels = std::span<const char* const>;
// Checks, right after reading `file` into `table`, that every cell of the columns `labels`
// that the table has (a missing column is left to its first use) holds a number: a missing
// value or a text that float() refuses raises ValueError
// "<file>: column '<label>', data row <n>: missing value" (or "...: not a number: <repr>"),
// n counted from 1 after the header line. `row` limits the check to that data row (from 0).
void require_numbers(py::handle table, py::handle file, Labels labels);
void require_numbers(py::handle table, py::handle file, Labels labels, py::ssize_t row);

}  // namespace brantel
