#include "common/native_law.hpp"

#include <array>
#include <cstring>

namespace brantel {

namespace {

// Type name of the lois law-list elements; a cheap guard before asking an object anything.
constexpr const char* element_type_name = "brantel.section.lois.function";

// Whether `type` can be lois's element type: its name, and flags that only a type made by an
// extension module carries (a class statement can copy the name through __name__, but makes a
// mutable type that can be subclassed). An object of such a type answers _native_reader from
// the type's own method table, without running any code of the caller's.
bool element_type(PyTypeObject* type) {
    const unsigned long flags = type->tp_flags;
    return (flags & Py_TPFLAGS_IMMUTABLETYPE) && !(flags & Py_TPFLAGS_BASETYPE) &&
           std::strcmp(type->tp_name, element_type_name) == 0;
}

// The reader of the elements' type, asked of the first element met and kept with its type (the
// type lives as long as the process). Null when `element` is not one of lois's elements.
LawElementReader reader_for(PyObject* element) {
    static PyTypeObject* known_type = nullptr;
    static LawElementReader known_reader = nullptr;
    PyTypeObject* type = Py_TYPE(element);
    if (type == known_type) return known_reader;
    if (!element_type(type)) return nullptr;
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
    // The four elements are held from here on: the list is the caller's, and what reading an
    // element asks of the interpreter must not be able to free one under us. The token is held
    // by each element.
    std::array<py::object, 4> elements;
    for (int order = 0; order < 4; ++order)
        elements[order] = py::reinterpret_borrow<py::object>(PyList_GET_ITEM(list, order));
    laws::Law law{laws::Family::Lin};
    PyObject* token = nullptr;
    for (int order = 0; order < 4; ++order) {
        PyObject* element = elements[order].ptr();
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
