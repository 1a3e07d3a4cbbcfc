// `a, b, c = value`: the interpreter's unpacking of exactly n items, with its errors.
#pragma once
#include <pybind11/pybind11.h>

#include <array>
#include <string>

#include "common/errors.hpp"

namespace brantel::cara {
namespace py = pybind11;

// Takes n items, then asks for one more to prove the iterator is finished: unpack<2> of three
// items raises ValueError after consuming the third. The returned objects own their references, so
// they outlive the iterator.
template <std::size_t n>
std::array<py::object, n> unpack(py::handle value) {
    PyObject* it = PyObject_GetIter(value.ptr());
    if (!it) {
        if (PyErr_ExceptionMatches(PyExc_TypeError)) {
            PyErr_Clear();
            raise(PyExc_TypeError, std::string("cannot unpack non-iterable ") + Py_TYPE(value.ptr())->tp_name + " object");
        }
        throw py::error_already_set();
    }
    // Owns the iterator, so every throw below releases it; `it` stays usable meanwhile.
    py::object iter = py::reinterpret_steal<py::object>(it);
    std::array<py::object, n> out;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = py::reinterpret_steal<py::object>(PyIter_Next(it));
        // Null means either exhaustion or a failed step; only the pending exception tells them
        // apart.
        if (!out[i]) {
            if (PyErr_Occurred()) throw py::error_already_set();
            raise(PyExc_ValueError, "not enough values to unpack (expected " + std::to_string(n) + ", got " +
                                        std::to_string(i) + ")");
        }
    }
    py::object extra = py::reinterpret_steal<py::object>(PyIter_Next(it));
    if (extra) raise(PyExc_ValueError, "too many values to unpack (expected " + std::to_string(n) + ")");
    if (PyErr_Occurred()) throw py::error_already_set();
    return out;
}

}  // namespace brantel::cara
