#include "common/native_law.hpp"

#include <cstring>

namespace brantel {

namespace {

// Type name of the lois law-list elements; a cheap guard before asking an object anything.
constexpr const char* element_type_name = "brantel.section.lois.function";

// `_native()` of one element: (family, order, p0, p1, p2, eps0, token) or None.
bool read_element(PyObject* element, int order, laws::Law& law, PyObject*& token) {
    if (std::strcmp(Py_TYPE(element)->tp_name, element_type_name) != 0) return false;
    PyObject* t = PyObject_CallMethod(element, "_native", nullptr);
    if (!t) {
        PyErr_Clear();
        return false;
    }
    py::object held = py::reinterpret_steal<py::object>(t);
    if (!PyTuple_CheckExact(t) || PyTuple_GET_SIZE(t) != 7) return false;
    long family = PyLong_AsLong(PyTuple_GET_ITEM(t, 0));
    long got_order = PyLong_AsLong(PyTuple_GET_ITEM(t, 1));
    if (PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    if (got_order != order || family < 0 || family > static_cast<long>(laws::Family::Elasto2)) return false;
    laws::Law read{static_cast<laws::Family>(family)};
    for (int i = 0; i < 4; ++i) {
        PyObject* x = PyTuple_GET_ITEM(t, 2 + i);
        if (!PyFloat_CheckExact(x)) return false;
        (i < 3 ? read.p[i] : read.eps0) = PyFloat_AS_DOUBLE(x);
    }
    PyObject* tok = PyTuple_GET_ITEM(t, 6);
    if (order == 0) {
        law = read;
        token = tok;
    } else if (tok != token || read.family != law.family) {
        return false;
    }
    return true;
}

}  // namespace

std::optional<laws::Law> native_law(py::handle law_list) {
    PyObject* list = law_list.ptr();
    if (!PyList_Check(list) || PyList_GET_SIZE(list) != 4) return std::nullopt;
    laws::Law law{laws::Family::Lin};
    PyObject* token = nullptr;
    // The list owns its elements, and the token is held by each element: both stay alive here.
    for (int order = 0; order < 4; ++order) {
        if (!read_element(PyList_GET_ITEM(list, order), order, law, token)) return std::nullopt;
    }
    return law;
}

}  // namespace brantel
