#include "common/record_class.hpp"

#include <structmember.h>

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

// The object references a record holds: its fields, then its dict when it has one.
struct Slots {
    PyObject** begin;
    std::size_t count;
};

Slots slots_of(PyObject* self) {
    const PyTypeObject* record = record_type(self);
    auto* first = reinterpret_cast<PyObject**>(reinterpret_cast<char*>(self) + sizeof(PyObject));
    return {first, (static_cast<std::size_t>(record->tp_basicsize) - sizeof(PyObject)) / sizeof(PyObject*)};
}

int traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(Py_TYPE(self));  // a heap type: each instance holds a reference to it
    const Slots s = slots_of(self);
    for (std::size_t k = 0; k < s.count; ++k) Py_VISIT(s.begin[k]);
    return 0;
}

int clear(PyObject* self) {
    const Slots s = slots_of(self);
    for (std::size_t k = 0; k < s.count; ++k) Py_CLEAR(s.begin[k]);
    return 0;
}

void dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    if (PyType_IS_GC(type)) PyObject_GC_UnTrack(self);
    clear(self);
    type->tp_free(self);
    Py_DECREF(type);
}

}  // namespace

py::object make_record_class(py::module_& m, const char* name, std::vector<const char*> fields,
                             const char* doc, bool further_attributes) {
    // The type may keep pointing at its name and the tables it is made from: they live as long
    // as the process, as the class does. The dotted name gives __module__; the bare name is then
    // set as a class statement sets it, so that messages read "'Point' object ...".
    const auto* dotted = new std::string(py::str(m.attr("__name__")).cast<std::string>() + "." + name);
    const std::size_t n = fields.size();
    const auto offset = [](std::size_t k) {
        return static_cast<Py_ssize_t>(sizeof(PyObject) + k * sizeof(PyObject*));
    };
    auto* members = new PyMemberDef[n + 2]();
    for (std::size_t k = 0; k < n; ++k) members[k] = {fields[k], T_OBJECT_EX, offset(k), 0, nullptr};
    auto* slots = new std::vector<PyType_Slot>{{Py_tp_members, members},
                                               {Py_tp_dealloc, reinterpret_cast<void*>(&dealloc)},
                                               {Py_tp_new, reinterpret_cast<void*>(&PyType_GenericNew)}};
    unsigned long flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    if (further_attributes) {
        // The dict follows the fields; the interpreter finds it through __dictoffset__.
        members[n] = {"__dictoffset__", T_PYSSIZET, offset(n), READONLY, nullptr};
        static PyGetSetDef dict_access[] = {
            {"__dict__", PyObject_GenericGetDict, PyObject_GenericSetDict, nullptr, nullptr}, {}};
        slots->push_back({Py_tp_getset, dict_access});
        slots->push_back({Py_tp_traverse, reinterpret_cast<void*>(&traverse)});
        slots->push_back({Py_tp_clear, reinterpret_cast<void*>(&clear)});
        flags |= Py_TPFLAGS_HAVE_GC;
    }
    if (doc) slots->push_back({Py_tp_doc, const_cast<char*>(doc)});
    slots->push_back({0, nullptr});
    const int size = static_cast<int>(offset(n + (further_attributes ? 1 : 0)));
    PyType_Spec type{dotted->c_str(), size, 0, static_cast<unsigned int>(flags), slots->data()};
    py::object cls = py::reinterpret_steal<py::object>(PyType_FromSpec(&type));
    if (!cls) throw py::error_already_set();
    cls.attr("__name__") = py::str(name);
    cls.attr("__signature__") = init_signature();
    m.attr(name) = cls;
    return cls;
}

}  // namespace brantel
