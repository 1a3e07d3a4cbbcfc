#include "common/record_class.hpp"

#include <structmember.h>

#include <cstddef>
#include <string>

#include "common/pyclass.hpp"

namespace brantel {

namespace {

// The record class itself: the first class up from the instance's that derives from object.
PyTypeObject* record_type(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    while (type->tp_base != &PyBaseObject_Type) type = type->tp_base;
    return type;
}

PyObject** fields_of(PyObject* self) {
    return reinterpret_cast<PyObject**>(reinterpret_cast<char*>(self) + sizeof(PyObject));
}

std::size_t field_count(PyTypeObject* record) {
    return (static_cast<std::size_t>(record->tp_basicsize) - sizeof(PyObject)) / sizeof(PyObject*);
}

void dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);  // a heap type: each instance holds a reference to it
    PyObject** fields = fields_of(self);
    for (std::size_t k = 0, n = field_count(record_type(self)); k < n; ++k) Py_CLEAR(fields[k]);
    type->tp_free(self);
    Py_DECREF(type);
}

}  // namespace

py::object make_record_class(py::module_& m, const char* name, std::vector<const char*> fields,
                             const char* doc) {
    // The type may keep pointing at its name and the tables it is made from: they live as long
    // as the process, as the class does. The dotted name gives __module__; the bare name is then
    // set as a class statement sets it, so that messages read "'Point' object ...".
    const auto* dotted = new std::string(py::str(m.attr("__name__")).cast<std::string>() + "." + name);
    auto* members = new PyMemberDef[fields.size() + 1]();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        members[k].name = fields[k];
        members[k].type = T_OBJECT_EX;
        members[k].offset = static_cast<Py_ssize_t>(sizeof(PyObject) + k * sizeof(PyObject*));
    }
    auto* slots = new std::vector<PyType_Slot>{{Py_tp_members, members},
                                               {Py_tp_dealloc, reinterpret_cast<void*>(&dealloc)},
                                               {Py_tp_new, reinterpret_cast<void*>(&PyType_GenericNew)}};
    if (doc) slots->push_back({Py_tp_doc, const_cast<char*>(doc)});
    slots->push_back({0, nullptr});
    const int size = static_cast<int>(sizeof(PyObject) + fields.size() * sizeof(PyObject*));
    PyType_Spec type{dotted->c_str(), size, 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, slots->data()};
    py::object cls = py::reinterpret_steal<py::object>(PyType_FromSpec(&type));
    if (!cls) throw py::error_already_set();
    cls.attr("__name__") = py::str(name);
    cls.attr("__signature__") = init_signature();
    m.attr(name) = cls;
    return cls;
}

}  // namespace brantel
