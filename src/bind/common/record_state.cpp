#include "common/record_state.hpp"

#include <algorithm>
#include <string>

#include "common/attributes.hpp"
#include "common/errors.hpp"
#include "common/pyclass.hpp"

namespace brantel {

namespace {

using Args = const std::vector<py::object>&;

struct Record {
    PyTypeObject* cls;
    std::vector<py::handle> names;  // interned, in field order
};

// The fields of self, an instance of the record class or of a subclass; a method taken from the
// class may be called on anything, which is refused as the interpreter's own methods refuse it.
PyObject** fields_of(py::handle self, const Record& r, const char* method) {
    if (!PyObject_TypeCheck(self.ptr(), r.cls)) {
        raise(PyExc_TypeError, std::string("descriptor '") + method + "' for '" + r.cls->tp_name +
                                   "' objects doesn't apply to a '" + Py_TYPE(self.ptr())->tp_name +
                                   "' object");
    }
    return reinterpret_cast<PyObject**>(reinterpret_cast<char*>(self.ptr()) + sizeof(PyObject));
}

// The instance dict (made if absent), or null for an instance that takes no further attributes.
py::object dict_of(py::handle self) {
    if (Py_TYPE(self.ptr())->tp_dictoffset == 0) return py::object();
    PyObject* dict = PyObject_GenericGetDict(self.ptr(), nullptr);
    if (!dict) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(dict);
}

// The __slots__ a subclass adds, as pickling reads them for any class: null when there are none.
py::object slot_state(py::handle self) {
    py::object names = py::module_::import("copyreg").attr("_slotnames")(py::type::of(self));
    py::dict state;
    for (py::handle name : py::tuple(names)) {
        PyObject* value = PyObject_GetAttr(self.ptr(), name.ptr());
        if (!value) {
            if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
            PyErr_Clear();
            continue;
        }
        state[name] = py::reinterpret_steal<py::object>(value);
    }
    return state.empty() ? py::object() : py::object(std::move(state));
}

py::object get_state(py::handle self, const Record& r) {
    py::dict state;
    PyObject** fields = fields_of(self, r, "__getstate__");
    for (std::size_t k = 0; k < r.names.size(); ++k)
        if (fields[k] && PyDict_SetItem(state.ptr(), r.names[k].ptr(), fields[k]) < 0)
            throw py::error_already_set();
    if (py::object dict = dict_of(self); dict && PyDict_Update(state.ptr(), dict.ptr()) < 0)
        throw py::error_already_set();
    if (Py_TYPE(self.ptr()) == r.cls) return state;
    py::object slots = slot_state(self);
    if (!slots) return state;
    return py::make_tuple(state.empty() ? py::object(py::none()) : py::object(state), slots);
}

// Items of a dict state, held apart from it: storing one may run a caller's code (the __del__ of
// what it replaces) that changes the dict.
py::list items_of(py::handle state) {
    if (!PyDict_Check(state.ptr())) raise(PyExc_TypeError, "state is not a dictionary");
    return py::reinterpret_steal<py::list>(PyDict_Items(state.ptr()));
}

int field_index(py::handle key, const Record& r) {
    if (!PyUnicode_CheckExact(key.ptr())) return -1;
    for (std::size_t k = 0; k < r.names.size(); ++k)
        if (PyUnicode_Compare(key.ptr(), r.names[k].ptr()) == 0) return static_cast<int>(k);
    return -1;
}

// The fields are stored in place, as pickling stores a plain instance's dict; any other name
// goes to the instance dict, or is refused as setting it would be.
void set_state(py::handle self, py::handle state, const Record& r) {
    PyObject** fields = fields_of(self, r, "__setstate__");  // stays valid while self lives
    py::object values = py::reinterpret_borrow<py::object>(state), slots;
    if (PyTuple_Check(state.ptr()) && PyTuple_GET_SIZE(state.ptr()) == 2) {
        values = py::reinterpret_borrow<py::object>(PyTuple_GET_ITEM(state.ptr(), 0));
        slots = py::reinterpret_borrow<py::object>(PyTuple_GET_ITEM(state.ptr(), 1));
    }
    if (!values.is_none()) {
        for (py::handle item : items_of(values)) {
            py::handle key = PyTuple_GET_ITEM(item.ptr(), 0), value = PyTuple_GET_ITEM(item.ptr(), 1);
            if (const int k = field_index(key, r); k >= 0) {
                PyObject* old = fields[k];
                fields[k] = value.inc_ref().ptr();
                Py_XDECREF(old);
            } else if (py::object dict = dict_of(self)) {
                if (PyDict_SetItem(dict.ptr(), key.ptr(), value.ptr()) < 0) throw py::error_already_set();
            } else {
                set_attr(self, key, value);
            }
        }
    }
    if (slots && !slots.is_none())
        for (py::handle item : items_of(slots))
            set_attr(self, PyTuple_GET_ITEM(item.ptr(), 0), PyTuple_GET_ITEM(item.ptr(), 1));
}

}  // namespace

void add_state_methods(py::handle cls, const std::vector<const char*>& fields) {
    // Kept for the life of the process, as the class is.
    auto* r = new Record{reinterpret_cast<PyTypeObject*>(cls.ptr()), {}};
    for (const char* name : fields) r->names.push_back(interned(name));
    add_method(cls, "__getstate__", {}, [r](py::handle self, Args) {
        return get_state(self, *r);
    });
    // The oldest protocols would take the state by calling the class with the instance; they
    // get what the newer ones get, which any protocol can write.
    add_method(cls, "__reduce_ex__", {param("protocol")}, [](py::handle self, Args a) {
        static const py::handle object_reduce_ex =
            py::object(py::module_::import("builtins").attr("object").attr("__reduce_ex__")).release();
        const long protocol = PyLong_AsLong(a[0].ptr());
        if (protocol == -1 && PyErr_Occurred()) throw py::error_already_set();
        return object_reduce_ex(self, std::max(protocol, 2L));
    });
    add_method(cls, "__setstate__", {param("state")}, [r](py::handle self, Args a) {
        set_state(self, a[0], *r);
        return py::none();
    });
}

}  // namespace brantel
