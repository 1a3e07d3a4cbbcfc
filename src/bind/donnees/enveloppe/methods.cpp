#include "donnees/enveloppe/methods.hpp"

#include <pybind11/detail/exception_translation.h>

#include <memory>
#include <string>

namespace brantel::enveloppe {

namespace {

constexpr const char* capsule_name = "brantel.enveloppe.varargs";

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
    auto f = std::make_unique<Varargs>();
    f->name = name;
    f->qualname = qualified(cls, name);
    f->doc = std::string(name) + "(*args)\n--\n\n" + doc;
    f->body = std::move(body);
    f->def.ml_name = f->name.c_str();
    f->def.ml_meth = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&call_varargs));
    f->def.ml_flags = METH_VARARGS | METH_KEYWORDS;
    f->def.ml_doc = f->doc.c_str();
    PyMethodDef* def = &f->def;
    PyObject* raw = PyCapsule_New(f.get(), capsule_name, [](PyObject* cap) {
        delete static_cast<Varargs*>(PyCapsule_GetPointer(cap, capsule_name));
    });
    if (!raw) throw py::error_already_set();
    f.release();
    py::object capsule = py::reinterpret_steal<py::object>(raw);
    py::object function =
        py::reinterpret_steal<py::object>(PyCMethod_New(def, capsule.ptr(), cls.attr("__module__").ptr(), nullptr));
    if (!function) throw py::error_already_set();
    set_method(cls, name, function);
}

}  // namespace brantel::enveloppe
