/*
 * Resolves a name at call time as Python code does, module globals first and then builtins, and
 * compares the result with the object found at construction. get raises on failure, while find
 * returns null.
 */
#include "common/late.hpp"

#include "common/errors.hpp"

namespace brantel {

LateName::LateName(py::module_& m, const char* name) : name_(name) {
    py::object dict = m.attr("__dict__");
    py::object native = m.attr(name);
    // Releasing keeps these references for good, so the original's address cannot be reused by
    // another object after a rebind and pass the identity test.
    dict_ = dict.release();
    native_ = native.release();
    key_ = PyUnicode_InternFromString(name);
    if (!key_) throw py::error_already_set();
}

py::object LateName::get() const {
    PyObject* found = PyDict_GetItemWithError(dict_.ptr(), key_.ptr());  // borrowed
    if (found) return py::reinterpret_borrow<py::object>(found);
    // A null result with an error pending is a failed lookup, not an absent name.
    if (PyErr_Occurred()) throw py::error_already_set();
    PyObject* builtins = PyEval_GetBuiltins();  // borrowed
    found = builtins ? PyDict_GetItemWithError(builtins, key_.ptr()) : nullptr;
    if (found) return py::reinterpret_borrow<py::object>(found);
    if (PyErr_Occurred()) throw py::error_already_set();
    raise(PyExc_NameError, std::string("name '") + name_ + "' is not defined");
}

PyObject* LateName::find() const {
    PyObject* found = PyDict_GetItemWithError(dict_.ptr(), key_.ptr());
    if (!found && !PyErr_Occurred()) {
        PyObject* builtins = PyEval_GetBuiltins();
        found = builtins ? PyDict_GetItemWithError(builtins, key_.ptr()) : nullptr;
    }
    if (!found) PyErr_Clear();
    return found;
}

bool LateName::still_native() const {
    try {
        return is_native(get());
    } catch (py::error_already_set& e) {
        // Just a NameError means unbound; other errors go on to the caller.
        if (!e.matches(PyExc_NameError)) throw;
        return false;
    }
}

}  // namespace brantel
