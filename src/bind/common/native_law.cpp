#include "common/native_law.hpp"

#include <cstring>

namespace brantel {

namespace {

// Type name of the lois law-list elements; a cheap guard before asking an object anything.
constexpr const char* element_type_name = "brantel.section.lois.function";

// The reader of the elements' type, asked of the first element met and kept with its type (the
// type lives as long as the process). Null when `element` is not one of lois's elements.
LawElementReader reader_for(PyObject* element) {
    static PyTypeObject* known_type = nullptr;
    static LawElementReader known_reader = nullptr;
    PyTypeObject* type = Py_TYPE(element);
    if (type == known_type) return known_reader;
    if (std::strcmp(type->tp_name, element_type_name) != 0) return nullptr;
    PyObject* capsule = PyObject_CallMethod(element, "_native_reader", nullptr);
    if (!capsule) {
        PyErr_Clear();
        return nullptr;
    }
    auto reader = reinterpret_cast<LawElementReader>(PyCapsule_GetPointer(capsule, law_reader_capsule));
    Py_DECREF(capsule);
    if (!reader) {
        PyErr_Clear();
        return nullptr;
    }
    known_type = type;
    known_reader = reader;
    return reader;
}

}  // namespace

std::optional<laws::Law> native_law(py::handle law_list) {
    PyObject* list = law_list.ptr();
    if (!PyList_Check(list) || PyList_GET_SIZE(list) != 4) return std::nullopt;
    laws::Law law{laws::Family::Lin};
    PyObject* token = nullptr;
    // The list owns its elements, and the token is held by each element: both stay alive here.
    for (int order = 0; order < 4; ++order) {
        PyObject* element = PyList_GET_ITEM(list, order);
        const LawElementReader read = reader_for(element);
        LawElement e;
        if (!read || !read(element, &e) || e.order != order) return std::nullopt;
        if (order == 0) {
            law = e.law;
            token = e.token;
        } else if (e.token != token || e.law.family != law.family) {
            return std::nullopt;
        }
    }
    return law;
}

}  // namespace brantel
