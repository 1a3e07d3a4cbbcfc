#include "common/pyclass.hpp"

#include <pybind11/detail/exception_translation.h>

#include <memory>
#include <string>

namespace brantel {

py::object make_class(py::module_& m, const char* name, py::tuple bases, const char* doc) {
    py::dict ns;
    ns["__module__"] = m.attr("__name__");
    ns["__qualname__"] = py::str(name);
    if (doc) ns["__doc__"] = py::str(doc);
    py::object type = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type));
    py::object cls = type(py::str(name), bases, ns);
    m.attr(name) = cls;
    return cls;
}

namespace {

constexpr const char* capsule_name = "brantel.method";

struct Method {
    std::string name;
    std::string qualname;
    std::vector<Param> params;  // self excluded
    MethodBody body;
    std::string doc;
    PyMethodDef def{};
};

[[noreturn]] void type_error(const std::string& message) {
    PyErr_SetString(PyExc_TypeError, message.c_str());
    throw py::error_already_set();
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'": the interpreter's list of missing names.
std::string name_list(const std::vector<std::string>& names) {
    std::string text;
    for (size_t k = 0; k < names.size(); ++k) {
        if (k > 0) text += names.size() == 2 ? " and " : (k + 1 == names.size() ? ", and " : ", ");
        text += "'" + names[k] + "'";
    }
    return text;
}

// Positional and keyword arguments onto self + params, as a def statement binds them.
std::vector<py::object> bind_arguments(const Method& m, PyObject* const* args, Py_ssize_t nargs,
                                       PyObject* kwnames) {
    const size_t total = m.params.size() + 1;
    std::vector<py::object> bound(total);
    if (static_cast<size_t>(nargs) > total) {
        size_t required = 1;
        while (required < total && !m.params[required - 1].default_value) ++required;
        std::string takes = required == total
                                ? std::to_string(total)
                                : "from " + std::to_string(required) + " to " + std::to_string(total);
        type_error(m.qualname + "() takes " + takes + " positional argument" + (total == 1 ? "" : "s") +
                   " but " + std::to_string(nargs) + (nargs == 1 ? " was" : " were") + " given");
    }
    for (Py_ssize_t k = 0; k < nargs; ++k) bound[k] = py::reinterpret_borrow<py::object>(args[k]);
    const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, k);
        size_t slot = total;
        for (size_t p = 1; p < total; ++p) {
            if (PyUnicode_CompareWithASCIIString(key, m.params[p - 1].name) == 0) {
                slot = p;
                break;
            }
        }
        const std::string key_text = py::str(key).cast<std::string>();
        if (slot == total) type_error(m.qualname + "() got an unexpected keyword argument '" + key_text + "'");
        if (bound[slot]) type_error(m.qualname + "() got multiple values for argument '" + key_text + "'");
        bound[slot] = py::reinterpret_borrow<py::object>(args[nargs + k]);
    }
    std::vector<std::string> missing;
    if (!bound[0]) missing.emplace_back("self");
    for (size_t p = 1; p < total; ++p) {
        if (bound[p]) continue;
        if (m.params[p - 1].default_value) {
            bound[p] = m.params[p - 1].default_value;
        } else {
            missing.emplace_back(m.params[p - 1].name);
        }
    }
    if (!missing.empty()) {
        type_error(m.qualname + "() missing " + std::to_string(missing.size()) + " required positional argument" +
                   (missing.size() == 1 ? "" : "s") + ": " + name_list(missing));
    }
    return bound;
}

PyObject* call_method(PyObject* capsule, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    auto* m = static_cast<Method*>(PyCapsule_GetPointer(capsule, capsule_name));
    if (!m) return nullptr;
    try {
        std::vector<py::object> bound = bind_arguments(*m, args, nargs, kwnames);
        std::vector<py::object> rest(std::make_move_iterator(bound.begin() + 1),
                                     std::make_move_iterator(bound.end()));
        py::object result = m->body(bound[0], rest);
        return result ? result.release().ptr() : py::none().release().ptr();
    } catch (py::error_already_set& e) {
        e.restore();
        return nullptr;
    } catch (...) {
        py::detail::try_translate_exceptions();
        return nullptr;
    }
}

// "name(self, a, b=default)\n--\n\n" lets inspect.signature read the parameters as a def
// statement declares them; the interpreter strips it from __doc__.
std::string text_signature(const std::string& name, const std::vector<Param>& params) {
    std::string text = name + "(self";
    for (const Param& p : params) {
        text += ", ";
        text += p.name;
        if (p.default_value) {
            text += '=';
            text += py::repr(p.default_value).cast<std::string>();
        }
    }
    return text + ")\n--\n\n";
}

}  // namespace

py::object add_method(py::handle cls, const char* name, std::vector<Param> params, MethodBody body,
                      const char* doc) {
    auto m = std::make_unique<Method>();
    m->name = name;
    m->qualname = py::str(cls.attr("__qualname__")).cast<std::string>() + "." + name;
    m->doc = text_signature(m->name, params) + (doc ? doc : "");
    m->params = std::move(params);
    m->body = std::move(body);
    m->def.ml_name = m->name.c_str();
    m->def.ml_meth = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&call_method));
    m->def.ml_flags = METH_FASTCALL | METH_KEYWORDS;
    m->def.ml_doc = m->doc.c_str();
    PyObject* raw = PyCapsule_New(m.get(), capsule_name, [](PyObject* cap) {
        delete static_cast<Method*>(PyCapsule_GetPointer(cap, capsule_name));
    });
    if (!raw) throw py::error_already_set();
    m.release();
    py::object capsule = py::reinterpret_steal<py::object>(raw);
    py::object module_name = cls.attr("__module__");
    py::object function =
        py::reinterpret_steal<py::object>(PyCMethod_New(&static_cast<Method*>(PyCapsule_GetPointer(raw, capsule_name))->def,
                                                        capsule.ptr(), module_name.ptr(), nullptr));
    if (!function) throw py::error_already_set();
    py::object method = py::reinterpret_steal<py::object>(PyInstanceMethod_New(function.ptr()));
    if (!method) throw py::error_already_set();
    py::setattr(cls, name, method);
    return function;
}

bool is_bound(py::handle bound, py::handle function) {
    return PyMethod_Check(bound.ptr()) && PyMethod_GET_FUNCTION(bound.ptr()) == function.ptr();
}

}  // namespace brantel
