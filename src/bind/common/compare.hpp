// The interpreter's truth tests, as the written code's `if` makes them: C++ bools, with the
// exceptions of __bool__ and of the comparison methods passed through.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel {
namespace py = pybind11;

// bool(v).
bool py_truth(py::handle v);
// bool(a <op> b) for op in Py_LT ... Py_GE. Identical objects are not taken as equal without
// asking them (PyObject_RichCompareBool would), so that nan == nan is False as in an expression.
bool py_compare(py::handle a, py::handle b, int op);

}  // namespace brantel
