/*
 * Puts C++ callables on a Python class as methods, so that an instance becomes the first argument
 * when one is looked up on it. One route hands the callable to make_function; the varargs route
 * builds a C function whose self is a capsule carrying the callable. Both end in set_method. At
 * call time call_varargs takes the callable back out of the capsule, refuses keywords and turns
 * C++ exceptions into Python errors.
 */
#include "donnees/enveloppe/methods.hpp"

#include <pybind11/detail/exception_translation.h>

#include <string>

namespace brantel::enveloppe {

namespace {

constexpr const char* capsule_name = "brantel.enveloppe.varargs";

// def points into name and doc, so an instance stays at one heap address for as long as its
// function can be called.
struct Varargs {
    std::string name, qualname, doc;
    std::function<py::object(py::tuple)> body;
    PyMethodDef def{};
};

PyObject* call_varargs(PyObject* capsule, PyObject* args, PyObject* kwargs) {
    auto* f = static_cast<Varargs*>(PyCapsule_GetPointer(capsule, capsule_name));
    if (!f) return nullptr;
    try {
        if (kwargs && PyDict_GET_SIZE(kwargs) > 0) {
            PyObject* key = nullptr;
            PyObject* value = nullptr;
            Py_ssize_t pos = 0;
            // One step of the iteration is enough, as only the first keyword is reported: f(a=1,
            // b=2) names a.
            PyDict_Next(kwargs, &pos, &key, &value);
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", f->qualname.c_str(), key);
            return nullptr;
        }
        return f->body(py::reinterpret_borrow<py::tuple>(args)).release().ptr();
    } catch (py::error_already_set& e) {
        e.restore();
        return nullptr;
    } catch (...) {
        py::detail::try_translate_exceptions();
        return nullptr;
    }
}

void set_method(py::handle cls, const char* name, py::handle function) {
    // A builtin C function does not bind on attribute access; without this wrapper the instance
    // would be missing from args.
    py::object method = py::reinterpret_steal<py::object>(PyInstanceMethod_New(function.ptr()));
    if (!method) throw py::error_already_set();
    py::setattr(cls, name, method);
}

std::string qualified(py::handle cls, const char* name) {
    return py::str(cls.attr("__qualname__")).cast<std::string>() + "." + name;
}

}  // namespace

void add_function(py::handle cls, const char* name, std::vector<Param> params, Body body, const char* doc) {
    set_method(cls, name,
               make_function(name, qualified(cls, name), cls.attr("__module__"), false, std::move(params),
                             std::move(body), doc));
}

void add_varargs(py::handle cls, const char* name, std::function<py::object(py::tuple)> body, const char* doc) {
    auto* f = new Varargs{name, qualified(cls, name), std::string(name) + "(*args)\n--\n\n" + doc, std::move(body)};
    // From here the capsule owns f, so a throw below frees it; afterwards the function's reference
    // to the capsule keeps it alive.
    py::capsule owner(f, capsule_name, [](void* p) { delete static_cast<Varargs*>(p); });
    f->def = {f->name.c_str(), reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&call_varargs)),
              METH_VARARGS | METH_KEYWORDS, f->doc.c_str()};
    PyObject* function = PyCMethod_New(&f->def, owner.ptr(), cls.attr("__module__").ptr(), nullptr);
    if (!function) throw py::error_already_set();
    set_method(cls, name, py::reinterpret_steal<py::object>(function));
}

}  // namespace brantel::enveloppe
