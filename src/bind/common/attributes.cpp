/*
 * Thin wrappers over the C API that turn its error returns into C++ exceptions.
 */
#include "common/attributes.hpp"

namespace brantel {

// Each call leaves one reference unreleased, so callers should keep the handle and reuse it.
py::handle interned(const char* name) {
    PyObject* key = PyUnicode_InternFromString(name);
    if (!key) throw py::error_already_set();
    return key;
}

py::object get_attr(py::handle obj, py::handle key) {
    PyObject* value = PyObject_GetAttr(obj.ptr(), key.ptr());
    if (!value) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(value);
}

void set_attr(py::handle obj, py::handle key, py::handle value) {
    if (PyObject_SetAttr(obj.ptr(), key.ptr(), value.ptr()) < 0) throw py::error_already_set();
}

}  // namespace brantel
