/*
 * Runs the interpreter's own protocols and turns their error returns into C++ exceptions.
 */
#include "common/compare.hpp"

namespace brantel {

bool py_truth(py::handle v) {
    const int t = PyObject_IsTrue(v.ptr());
    if (t < 0) throw py::error_already_set();
    return t != 0;
}

bool py_compare(py::handle a, py::handle b, int op) {
    py::object r = py::reinterpret_steal<py::object>(PyObject_RichCompare(a.ptr(), b.ptr(), op));
    if (!r) throw py::error_already_set();
    // A comparison may return a non-bool, whose truth test can raise.
    return py_truth(r);
}

}  // namespace brantel
