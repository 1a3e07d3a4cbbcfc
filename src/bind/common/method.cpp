#include "common/method.hpp"

#include <cstddef>

#include "common/function.hpp"

namespace brantel {

namespace {

struct Method {
    PyObject_HEAD
    PyObject* function;
    vectorcallfunc vectorcall;
};

PyObject* function_of(PyObject* self) { return reinterpret_cast<Method*>(self)->function; }

PyObject* call(PyObject* self, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
    return PyObject_Vectorcall(function_of(self), args, nargsf, kwnames);
}

// A plain function's rule: itself from the class, bound to an instance.
PyObject* get(PyObject* self, PyObject* instance, PyObject*) {
    if (!instance || instance == Py_None) return Py_NewRef(self);
    return PyMethod_New(self, instance);
}

int traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(function_of(self));
    return 0;
}

int clear(PyObject* self) {
    Py_CLEAR(reinterpret_cast<Method*>(self)->function);
    return 0;
}

void dealloc(PyObject* self) {
    PyObject_GC_UnTrack(self);
    clear(self);
    Py_TYPE(self)->tp_free(self);
}

PyObject* repr(PyObject* self) { return PyObject_Repr(function_of(self)); }

// The attributes a function is read by, read from the function.
PyObject* forward(PyObject* self, void* name) {
    return PyObject_GetAttrString(function_of(self), static_cast<const char*>(name));
}

// A Python object made by C++ code, or null with the exception set.
template <class Make>
PyObject* made(Make make) {
    try {
        return make().release().ptr();
    } catch (py::error_already_set& e) {
        e.restore();
        return nullptr;
    }
}

PyObject* signature(PyObject* self, void*) {
    return made([self] { return signature_of(function_of(self), false); });
}

PyObject* qualname(PyObject* self, void*) {
    return made([self] { return py::str(qualname_of(function_of(self))); });
}

// Pickled as a def's function is: by the name that finds it, its module's attribute path.
PyObject* reduce(PyObject* self, PyObject*) { return qualname(self, nullptr); }

PyGetSetDef getset[] = {
    {"__name__", forward, nullptr, nullptr, const_cast<char*>("__name__")},
    {"__qualname__", qualname, nullptr, nullptr, nullptr},
    {"__module__", forward, nullptr, nullptr, const_cast<char*>("__module__")},
    {"__doc__", forward, nullptr, nullptr, const_cast<char*>("__doc__")},
    {"__text_signature__", forward, nullptr, nullptr, const_cast<char*>("__text_signature__")},
    {"__signature__", signature, nullptr, nullptr, nullptr},
    {},
};

PyMethodDef methods[] = {{"__reduce__", reduce, METH_NOARGS, nullptr}, {}};

// The method type is one for the whole process: each extension module of the package carries its
// own copy of this code, and the first one loaded makes the type that every other one finds in
// the interpreter's state. The flag lets the interpreter call a method with the instance first
// without making a bound method.
PyTypeObject* method_type() {
    static PyTypeObject* type = [] {
        constexpr const char* key = "brantel.method";
        PyObject* shared = PyInterpreterState_GetDict(PyInterpreterState_Get());
        if (!shared) throw py::error_already_set();
        if (PyObject* found = PyDict_GetItemString(shared, key))
            return reinterpret_cast<PyTypeObject*>(found);
        static PyTypeObject made{};
        Py_SET_REFCNT(reinterpret_cast<PyObject*>(&made), 1);  // a static type is never freed
        made.tp_name = key;
        made.tp_basicsize = sizeof(Method);
        made.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_METHOD_DESCRIPTOR |
                        Py_TPFLAGS_HAVE_VECTORCALL;
        made.tp_vectorcall_offset = offsetof(Method, vectorcall);
        made.tp_call = PyVectorcall_Call;
        made.tp_descr_get = get;
        made.tp_traverse = traverse;
        made.tp_clear = clear;
        made.tp_dealloc = dealloc;
        made.tp_free = PyObject_GC_Del;
        made.tp_repr = repr;
        made.tp_getset = getset;
        made.tp_methods = methods;
        if (PyType_Ready(&made) < 0) throw py::error_already_set();
        if (PyDict_SetItemString(shared, key, reinterpret_cast<PyObject*>(&made)) < 0)
            throw py::error_already_set();
        return &made;
    }();
    return type;
}

}  // namespace

py::object make_method(py::object function) {
    PyTypeObject* type = method_type();
    py::object method = py::reinterpret_steal<py::object>(type->tp_alloc(type, 0));
    if (!method) throw py::error_already_set();
    reinterpret_cast<Method*>(method.ptr())->function = function.release().ptr();
    reinterpret_cast<Method*>(method.ptr())->vectorcall = call;
    return method;
}

PyObject* method_function(PyObject* object) {
    return Py_IS_TYPE(object, method_type()) ? function_of(object) : nullptr;
}

}  // namespace brantel
