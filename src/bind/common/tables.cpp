#include "common/tables.hpp"

#include <cmath>
#include <optional>

#include "common/errors.hpp"

namespace brantel {

py::object read_semicolon_table(py::handle file) {
    using namespace pybind11::literals;
    static py::handle read_csv = py::object(py::module_::import("pandas").attr("read_csv")).release();
    return read_csv(file, "sep"_a = " *; *", "engine"_a = "python");
}

py::object read_semicolon_table(py::handle file, const char* comment) {
    using namespace pybind11::literals;
    static py::handle read_csv = py::object(py::module_::import("pandas").attr("read_csv")).release();
    return read_csv(file, "sep"_a = " *; *", "engine"_a = "python", "comment"_a = comment);
}

namespace {

// float(value), or nothing (no exception pending) when the interpreter refuses it.
std::optional<double> as_float(py::handle value) {
    PyObject* f = PyNumber_Float(value.ptr());
    if (!f) {
        PyErr_Clear();
        return std::nullopt;
    }
    const double x = PyFloat_AS_DOUBLE(f);
    Py_DECREF(f);
    return x;
}

// Position of the first item of `values` that float() refuses, when `values` can be walked
// (a failure to walk it is not the error being reported).
std::optional<py::ssize_t> first_refused(py::handle values) {
    try {
        py::ssize_t i = 0;
        for (py::handle item : values) {
            if (!as_float(item)) return i;
            ++i;
        }
    } catch (py::error_already_set&) {
    }
    return std::nullopt;
}

}  // namespace

FloatArray float_array(py::handle values) { return FloatArray(py::reinterpret_borrow<py::object>(values)); }

FloatArray float_array(py::handle values, const std::string& what) {
    try {
        return float_array(values);
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ValueError) && !e.matches(PyExc_TypeError)) throw;
        std::string where = what;
        if (const auto i = first_refused(values)) where += ", item " + std::to_string(*i);
        const std::string message = py::str(e.value()).cast<std::string>() + " (" + where + ")";
        py::raise_from(e, e.type().ptr(), message.c_str());
        throw py::error_already_set();
    }
}

namespace {
std::vector<double> copy(const FloatArray& array) { return {array.data(), array.data() + array.size()}; }
}  // namespace

std::vector<double> to_doubles(py::handle values) { return copy(float_array(values)); }

std::vector<double> to_doubles(py::handle values, const std::string& what) {
    return copy(float_array(values, what));
}

py::array_t<double> to_array(std::span<const double> values) {
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

namespace {

// The cells of one column from `first` to `last` (excluded).
void require_column(py::handle table, py::handle file, const char* label, py::ssize_t first,
                    py::ssize_t last) {
    py::list cells = table[py::str(label)].attr("tolist")();
    last = std::min<py::ssize_t>(last, static_cast<py::ssize_t>(cells.size()));
    for (py::ssize_t r = first; r < last; ++r) {
        py::handle cell = cells[static_cast<size_t>(r)];
        const std::optional<double> x = as_float(cell);
        if (x && !std::isnan(*x)) continue;
        const bool missing = cell.is_none() || (x && std::isnan(*x));
        raise(PyExc_ValueError, py::str(file).cast<std::string>() + ": column '" + label + "', data row " +
                                    std::to_string(r + 1) + ": " +
                                    (missing ? std::string("missing value")
                                             : "not a number: " + py::repr(cell).cast<std::string>()));
    }
}

void require_rows(py::handle table, py::handle file, Labels labels, py::ssize_t first, py::ssize_t last) {
    py::object columns = table.attr("columns");
    for (const char* label : labels) {
        if (columns.contains(py::str(label))) require_column(table, file, label, first, last);
    }
}

}  // namespace

void require_numbers(py::handle table, py::handle file, Labels labels) {
    require_rows(table, file, labels, 0, static_cast<py::ssize_t>(py::len(table)));
}

void require_numbers(py::handle table, py::handle file, Labels labels, py::ssize_t row) {
    require_rows(table, file, labels, row, row + 1);
}

}  // namespace brantel
