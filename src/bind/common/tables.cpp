#include "common/tables.hpp"

#include <cmath>
#include <optional>
#include <unordered_set>

#include "common/errors.hpp"
#include "common/number.hpp"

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

// Whether the pending error is float()'s refusal of a value, not an interrupt or a failed
// allocation that must reach the caller.
bool refusal_pending() {
    return PyErr_ExceptionMatches(PyExc_ValueError) || PyErr_ExceptionMatches(PyExc_TypeError) ||
           PyErr_ExceptionMatches(PyExc_OverflowError);
}

// float(value), or nothing (no exception pending) when the interpreter refuses it.
std::optional<double> as_float(py::handle value) {
    PyObject* f = PyNumber_Float(value.ptr());
    if (!f) {
        if (!refusal_pending()) throw py::error_already_set();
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
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_Exception) || e.matches(PyExc_MemoryError)) throw;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// What numpy's conversion to float reads but the arithmetic refuses: text (str or bytes, numpy's
// own included) and None.
bool text_or_none(PyObject* item) { return item == Py_None || PyUnicode_Check(item) || PyBytes_Check(item); }

// numpy makes no array of more dimensions than this (64 since numpy 2, 32 before): whatever a
// sequence nested deeper holds, numpy's conversion refuses it with its own ValueError, so the
// walk leaves it to numpy and its own depth stays bounded.
constexpr int deepest_array = 64;

// Raises the interpreter's TypeError for the first item of a caller's values, at any depth, that
// is text or None. Arrays and columns of numbers are passed over whole; other items are left to
// numpy. Each container is walked once however often it is met (shared or holding itself), so
// the walk stays within the size of what the caller built.
class TextAndNone {
  public:
    void refuse(py::handle values, int depth) {
        PyObject* v = values.ptr();
        if (PyFloat_CheckExact(v) || PyLong_CheckExact(v)) return;
        if (text_or_none(v)) {
            as_double(values);  // raises
            return;
        }
        if (PyList_Check(v) || PyTuple_Check(v)) {
            if (plain_numbers(v) || !enter(values, depth)) return;
            // By index with the length read again and each item held: an item's own code (an
            // attribute, __array__) may change the list while the walk is inside it.
            for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(v); ++i)
                refuse(py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(v, i)), depth + 1);
            return;
        }
        static py::handle ndarray = py::object(py::module_::import("numpy").attr("ndarray")).release();
        static py::handle asarray = py::object(py::module_::import("numpy").attr("asarray")).release();
        if (!py::isinstance(values, ndarray)) {
            // A column, an index, a table: the array numpy's conversion would start from.
            if (!py::hasattr(values, "__array__") && !py::hasattr(values, "dtype")) return;
            if (enter(values, depth)) refuse(asarray(values), depth);
            return;
        }
        const char kind = py::cast<py::array>(values).dtype().kind();
        if (kind == 'U' || kind == 'S') {
            if (py::len(values.attr("flat")) > 0) as_double(values.attr("flat")[py::int_(0)]);
        } else if (kind == 'O' && enter(values, depth)) {
            for (py::handle item : values.attr("flat")) refuse(item, depth + 1);
        }
    }

  private:
    // A list or tuple of plain floats and ints only, the common row: nothing to refuse in it, and
    // no caller's code runs while it is looked at. Met again, it costs its length again, as it
    // does numpy.
    static bool plain_numbers(PyObject* v) {
        PyObject* const* items = PySequence_Fast_ITEMS(v);
        for (Py_ssize_t i = 0, n = PySequence_Fast_GET_SIZE(v); i < n; ++i)
            if (!PyFloat_CheckExact(items[i]) && !PyLong_CheckExact(items[i])) return false;
        return true;
    }
    // Whether to walk into `values`: not met before, and not deeper than any array numpy makes.
    // What is entered is held, so that no other object takes its address during the walk.
    bool enter(py::handle values, int depth) {
        if (depth >= deepest_array || !seen_.insert(values.ptr()).second) return false;
        held_.push_back(py::reinterpret_borrow<py::object>(values));
        return true;
    }
    std::unordered_set<PyObject*> seen_;
    std::vector<py::object> held_;
};

}  // namespace

FloatArray float_array(py::handle values) {
    TextAndNone().refuse(values, 0);
    return FloatArray(py::reinterpret_borrow<py::object>(values));
}

FloatArray file_column_array(py::handle values, const std::string& what) {
    try {
        return FloatArray(py::reinterpret_borrow<py::object>(values));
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

namespace {
template <class T>
py::array_t<T> array_of(std::span<const T> values) {
    py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}
}  // namespace

py::array_t<double> to_array(std::span<const double> values) { return array_of(values); }
py::array_t<int> to_array(std::span<const int> values) { return array_of(values); }

namespace {

// The cells of one column from `first` to `last` (excluded).
void require_column(py::handle table, py::handle file, const char* label, py::ssize_t first,
                    py::ssize_t last) {
    py::list cells = table[py::str(label)].attr("tolist")();
    last = std::min<py::ssize_t>(last, static_cast<py::ssize_t>(cells.size()));
    for (py::ssize_t r = first; r < last; ++r) {
        const py::object cell = cells[static_cast<size_t>(r)];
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
