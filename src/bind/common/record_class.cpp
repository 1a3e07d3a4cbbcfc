#include "common/record_class.hpp"

#include <structmember.h>

#include <new>
#include <string>

#include "common/pyclass.hpp"
#include "common/record_state.hpp"

namespace brantel {

namespace {

// The record class itself: the first class up from the instance's that derives from object.
PyTypeObject* record_type(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    while (type->tp_base != &PyBaseObject_Type) type = type->tp_base;
    return type;
}

// Offset of the k-th pointer after the object header: the fields, then the dict when the class
// takes further attributes, then the list of weak references.
Py_ssize_t offset(std::size_t k) { return static_cast<Py_ssize_t>(sizeof(PyObject) + k * sizeof(PyObject*)); }

// The object references a record holds: its fields, then its dict when it has one (the weak
// references that follow are not references the record holds).
struct Slots {
    PyObject** begin;
    std::size_t count;
};

Slots slots_of(PyObject* self) {
    const PyTypeObject* record = record_type(self);
    auto* first = reinterpret_cast<PyObject**>(reinterpret_cast<char*>(self) + sizeof(PyObject));
    return {first, static_cast<std::size_t>(record->tp_weaklistoffset - offset(0)) / sizeof(PyObject*)};
}

// A record class's own instances are in the collector when the class takes further attributes.
// Those of any record class's subclasses always are: their own traverse and clear hand the base's
// fields to these, and a cycle through a field of a subclass instance is found.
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

// Freeing a record frees what its fields hold, and a record held there is freed within: a chain
// of records, each holding the next, would be freed by a recursion as deep as the chain. Past the
// depth at which the interpreter's containers stop, a record is set aside and freed when the
// outermost free returns, as the interpreter's trashcan does for them (that trashcan keeps its
// list in the collector's header, which records that take no further attributes do not carry). A
// subclass instance comes here from the subclass's own dealloc, which has the trashcan already.
constexpr int deepest = 50;
struct Deferred {
    int depth = 0;
    std::vector<PyObject*> pending;
};
thread_local Deferred deferred;

void free_now(PyObject* self, Deferred& d) {
    PyTypeObject* type = Py_TYPE(self);
    ++d.depth;
    if (*reinterpret_cast<PyObject**>(reinterpret_cast<char*>(self) + type->tp_weaklistoffset))
        PyObject_ClearWeakRefs(self);
    clear(self);
    type->tp_free(self);
    Py_DECREF(type);
    --d.depth;
}

void dealloc(PyObject* self) {
    if (PyType_IS_GC(Py_TYPE(self))) PyObject_GC_UnTrack(self);
    Deferred& d = deferred;
    if (d.depth >= deepest && Py_TYPE(self)->tp_dealloc == dealloc) {
        try {
            d.pending.push_back(self);
            return;
        } catch (const std::bad_alloc&) {  // freed now, however deep: there is no room to wait
        }
    }
    free_now(self, d);
    while (d.depth == 0 && !d.pending.empty()) {
        PyObject* next = d.pending.back();
        d.pending.pop_back();
        free_now(next, d);
    }
}

}  // namespace

py::object make_record_class(py::module_& m, const char* name, std::vector<const char*> fields,
                             const char* doc, bool further_attributes) {
    // The type may keep pointing at its name and the tables it is made from: they live as long
    // as the process, as the class does. The dotted name gives __module__; the bare name is then
    // set as a class statement sets it, so that messages read "'Point' object ...".
    const auto* dotted = new std::string(py::str(m.attr("__name__")).cast<std::string>() + "." + name);
    const std::size_t n = fields.size(), weaklist = n + (further_attributes ? 1 : 0);
    auto* members = new PyMemberDef[n + 3]();
    for (std::size_t k = 0; k < n; ++k) members[k] = {fields[k], T_OBJECT_EX, offset(k), 0, nullptr};
    members[n] = {"__weaklistoffset__", T_PYSSIZET, offset(weaklist), READONLY, nullptr};
    auto* slots = new std::vector<PyType_Slot>{{Py_tp_members, members},
                                               {Py_tp_new, reinterpret_cast<void*>(&PyType_GenericNew)},
                                               {Py_tp_dealloc, reinterpret_cast<void*>(&dealloc)},
                                               {Py_tp_traverse, reinterpret_cast<void*>(&traverse)},
                                               {Py_tp_clear, reinterpret_cast<void*>(&clear)}};
    // Without further attributes a record stays out of the collector, as a tuple of numbers does:
    // the hundred thousand points of a model in its lists would count toward and lengthen every
    // collection (a large frame's build then took a third longer). Its traverse and clear serve
    // its subclasses.
    unsigned int flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    if (further_attributes) {
        // The dict follows the fields; the interpreter finds it through __dictoffset__.
        members[n + 1] = {"__dictoffset__", T_PYSSIZET, offset(n), READONLY, nullptr};
        static PyGetSetDef dict_access[] = {
            {"__dict__", PyObject_GenericGetDict, PyObject_GenericSetDict, nullptr, nullptr}, {}};
        slots->push_back({Py_tp_getset, dict_access});
        flags |= Py_TPFLAGS_HAVE_GC;
    }
    if (doc) slots->push_back({Py_tp_doc, const_cast<char*>(doc)});
    slots->push_back({0, nullptr});
    PyType_Spec type{dotted->c_str(), static_cast<int>(offset(weaklist + 1)), 0, flags, slots->data()};
    py::object cls = py::reinterpret_steal<py::object>(PyType_FromSpec(&type));
    if (!cls) throw py::error_already_set();
    cls.attr("__name__") = py::str(name);
    cls.attr("__signature__") = init_signature();
    add_state_methods(cls, fields);
    m.attr(name) = cls;
    return cls;
}

}  // namespace brantel
