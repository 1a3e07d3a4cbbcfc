#include "modele/records.hpp"

#include <cstring>

namespace brantel::modele {

namespace {

constexpr const char* module_name = "brantel.geometrie";
constexpr const char* class_names[] = {"Point", "Repere", "DLL"};

// What every class made by a class statement or type() frees its instances with.
destructor python_class_dealloc() {
    static const destructor d = [] {
        py::object probe = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type))(
            "probe", py::tuple(), py::dict());
        return reinterpret_cast<PyTypeObject*>(probe.ptr())->tp_dealloc;
    }();
    return d;
}

// Made by the binding: a class of the binding's name and module, straight on object, with the
// record's own deallocator. A class statement or type() can give the names and the base, never
// the deallocator.
bool made_by_binding(PyTypeObject* t, Record which) {
    if (t->tp_base != &PyBaseObject_Type || t->tp_dealloc == python_class_dealloc() ||
        std::strcmp(t->tp_name, class_names[static_cast<int>(which)]) != 0)
        return false;
    PyObject* module = PyDict_GetItemString(t->tp_dict, "__module__");  // borrowed
    return module && PyUnicode_Check(module) && PyUnicode_CompareWithASCIIString(module, module_name) == 0;
}

}  // namespace

bool is_record(py::handle obj, Record which) {
    // The class last recognised, kept for the process so that its address cannot come back as
    // another class's.
    static PyTypeObject* known[static_cast<int>(Record::count)] = {};
    PyTypeObject* t = Py_TYPE(obj.ptr());
    PyTypeObject*& k = known[static_cast<int>(which)];
    if (k == t) return true;
    if (!made_by_binding(t, which)) return false;
    Py_INCREF(t);
    k = t;
    return true;
}

}  // namespace brantel::modele
