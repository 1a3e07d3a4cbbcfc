/*
 * Builds builtin function objects whose C++ bodies receive arguments bound by the rules of a
 * Python def. make_function packs the parameters, body and docstring into a heap record, puts its
 * pointer in a holder module's state, and creates a builtin with that holder as __self__. A call
 * gets the holder back, finds the record, binds the arguments into one vector in parameter order
 * and runs the body on it. The holder owns the record, so the function must keep the holder alive.
 * The name and signature queries reach the record the same way, after unwrapping a method.
 */
#include "common/function.hpp"

#include <pybind11/detail/exception_translation.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "common/method.hpp"

namespace brantel {

namespace {

// Each function's data lives in the state of a small module object that is the function's
// __self__: a builtin whose __self__ is a module reads as a plain function to the interpreter
// (its repr, __qualname__, help() and pickling by name), where any other holder would show
// through as "method of ... instance".
constexpr const char* holder_name = "brantel.function";

// def holds raw pointers into name and doc, so a filled record must not be moved, copied or have
// those strings changed.
struct Function {
    std::string name;
    std::string qualname;
    bool with_self;
    std::vector<Param> params;  // "self" first for a method
    Body body;
    std::string doc;
    PyMethodDef def{};

    size_t total() const { return params.size(); }
    bool starred() const { return !params.empty() && params.back().star; }
    size_t positional() const { return total() - (starred() ? 1 : 0); }
    const char* name_at(size_t slot) const { return params[slot].name; }
    const py::object& default_at(size_t slot) const { return params[slot].default_value; }
};

// Returns a reference to the slot itself, so the same accessor reads the pointer, stores it and
// clears it.
Function*& function_in(PyObject* holder) { return *static_cast<Function**>(PyModule_GetState(holder)); }

// Runs when the holder module is freed. A slot not yet filled is null, and deleting null does
// nothing.
void free_holder(void* holder) {
    delete function_in(static_cast<PyObject*>(holder));
    function_in(static_cast<PyObject*>(holder)) = nullptr;
}

PyModuleDef holder_def = {PyModuleDef_HEAD_INIT,
                          holder_name,
                          nullptr,
                          sizeof(Function*),
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          free_holder};

bool is_holder(PyObject* object) {
    if (!PyModule_Check(object)) return false;
    PyModuleDef* def = PyModule_GetDef(object);  // the def of whichever extension made it
    if (!def) {
        PyErr_Clear();
        return false;
    }
    // Compared by text, not by the address of holder_def: each extension module carries its own
    // copy of this code, and functions made by another copy must be recognised too.
    return def->m_name && std::strcmp(def->m_name, holder_name) == 0;
}

[[noreturn]] void type_error(const std::string& message) {
    PyErr_SetString(PyExc_TypeError, message.c_str());
    throw py::error_already_set();
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'": the interpreter's list of missing names.
std::string name_list(const std::vector<std::string>& names) {
    std::string text;
    for (size_t k = 0; k < names.size(); ++k) {
        // Two names take a bare " and "; from three on, commas separate them and the last gets ",
        // and ".
        if (k > 0) text += names.size() == 2 ? " and " : (k + 1 == names.size() ? ", and " : ", ");
        text += "'" + names[k] + "'";
    }
    return text;
}

// Positional and keyword arguments onto the parameters, as a def statement binds them.
std::vector<py::object> bind_arguments(const Function& f, PyObject* const* args, Py_ssize_t nargs,
                                       PyObject* kwnames) {
    const size_t total = f.total();
    const size_t positional = f.positional();
    std::vector<py::object> bound(total);
    if (static_cast<size_t>(nargs) > positional && !f.starred()) {
        size_t required = 0;
        while (required < positional && !f.default_at(required)) ++required;
        // For (a, b=1) called with three arguments, required is 1 and positional is 2: "takes from
        // 1 to 2 positional arguments but 3 were given".
        std::string takes = required == positional
                                ? std::to_string(positional)
                                : "from " + std::to_string(required) + " to " + std::to_string(positional);
        type_error(f.qualname + "() takes " + takes + " positional argument" + (positional == 1 ? "" : "s") +
                   " but " + std::to_string(nargs) + (nargs == 1 ? " was" : " were") + " given");
    }
    // For (a, *rest) called with three arguments, given is 1 and the tuple takes the other two.
    // With fewer arguments than positional slots the tuple is empty, but it is still bound.
    const size_t given = std::min(static_cast<size_t>(nargs), positional);
    for (size_t k = 0; k < given; ++k) bound[k] = py::reinterpret_borrow<py::object>(args[k]);
    if (f.starred()) {
        py::tuple rest(static_cast<size_t>(nargs) - given);
        for (size_t k = given; k < static_cast<size_t>(nargs); ++k)
            rest[k - given] = py::reinterpret_borrow<py::object>(args[k]);
        bound[total - 1] = std::move(rest);
    }
    const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, k);
        size_t slot = total;
        // Slot 0 of a method is skipped, so self passed by keyword is reported as unexpected. The
        // starred name is outside the range and cannot be matched either.
        for (size_t p = f.with_self ? 1 : 0; p < positional; ++p) {
            if (PyUnicode_CompareWithASCIIString(key, f.name_at(p)) == 0) {
                slot = p;
                break;
            }
        }
        // slot still equal to total means no name matched. A bound slot is a non-null object, so
        // an argument of None counts as given and a second value for it is refused.
        if (slot == total || bound[slot]) {
            const std::string key_text = py::str(key).cast<std::string>();
            type_error(f.qualname +
                       (slot == total ? "() got an unexpected keyword argument '"
                                      : "() got multiple values for argument '") +
                       key_text + "'");
        }
        // In the fastcall convention keyword values follow the positional ones in args, in the
        // order of kwnames.
        bound[slot] = py::reinterpret_borrow<py::object>(args[nargs + k]);
    }
    // Gathers every missing name before raising, so that one error lists them all. The starred
    // slot is left out because it was filled above.
    std::vector<std::string> missing;
    for (size_t p = 0; p < positional; ++p) {
        if (bound[p]) continue;
        if (f.default_at(p)) {
            bound[p] = f.default_at(p);
        } else {
            missing.emplace_back(f.name_at(p));
        }
    }
    if (!missing.empty()) {
        type_error(f.qualname + "() missing " + std::to_string(missing.size()) +
                   " required positional argument" + (missing.size() == 1 ? "" : "s") + ": " +
                   name_list(missing));
    }
    return bound;
}

// The entry point the interpreter calls, with __self__ as holder. No C++ exception may leave it:
// each one becomes a pending Python error and a null return.
PyObject* call(PyObject* holder, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    Function* f = function_in(holder);
    try {
        std::vector<py::object> bound = bind_arguments(*f, args, nargs, kwnames);
        py::object result = f->body(bound);
        if (result) return result.release().ptr();
        // a conversion that failed leaves a null object and the error set
        return PyErr_Occurred() ? nullptr : py::none().release().ptr();
    } catch (py::error_already_set& e) {
        e.restore();
        return nullptr;
    } catch (...) {
        // The translators rethrow the exception being handled, so this must run inside the catch
        // block.
        py::detail::try_translate_exceptions();
        return nullptr;
    }
}

// The interpreter reads a text signature's defaults back as literals: None, bools, ints,
// finite floats, strings and bytes. Any other default is written as "...", which keeps the
// signature readable by inspect (the class signature shows the real object, see signature_of).
std::string default_text(py::handle value) {
    PyObject* v = value.ptr();
    // The exact type checks keep out subclasses, whose repr may not be a literal. Infinity and NaN
    // are excluded because their reprs, inf and nan, read as plain names.
    const bool literal = v == Py_None || PyBool_Check(v) || PyLong_CheckExact(v) || PyUnicode_CheckExact(v) ||
                         PyBytes_CheckExact(v) ||
                         (PyFloat_CheckExact(v) && std::isfinite(PyFloat_AS_DOUBLE(v)));
    return literal ? py::repr(value).cast<std::string>() : "...";
}

// "name(self, a, b=default)\n--\n\n": the parameters as a def statement declares them.
std::string text_signature(const Function& f) {
    std::string text = f.name + "(";
    for (size_t p = 0; p < f.total(); ++p) {
        if (p > 0) text += ", ";
        // Equality happens just for a starred parameter: in (a, b=1, *rest) positional() is 2, the
        // index of rest. Without a star, p stops short of it.
        if (p == f.positional()) text += '*';
        text += f.name_at(p);
        if (f.default_at(p)) {
            text += '=';
            text += default_text(f.default_at(p));
        }
    }
    return text + ")\n--\n\n";
}

}  // namespace

py::object make_function(const std::string& name, const std::string& qualname, py::handle module,
                         bool with_self, std::vector<Param> params, Body body, const char* doc) {
    auto f = std::make_unique<Function>();
    f->name = name;
    f->qualname = qualname;
    f->with_self = with_self;
    if (with_self) f->params.push_back(param("self"));
    f->params.insert(f->params.end(), std::make_move_iterator(params.begin()),
                     std::make_move_iterator(params.end()));
    // Written as p + 1 < size so that an empty list does not wrap around below zero.
    for (size_t p = 0; p + 1 < f->params.size(); ++p)
        if (f->params[p].star)
            throw std::logic_error(name + ": only the last parameter may collect the rest");
    f->body = std::move(body);
    f->doc = text_signature(*f) + (doc ? doc : "");
    f->def.ml_name = f->name.c_str();
    // The cast hides the real signature, which the flags on the next line declare to the
    // interpreter; the two must agree.
    f->def.ml_meth = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&call));
    f->def.ml_flags = METH_FASTCALL | METH_KEYWORDS;
    f->def.ml_doc = f->doc.c_str();
    // Taken now because f is empty after release().
    PyMethodDef* def = &f->def;
    py::object holder = py::reinterpret_steal<py::object>(PyModule_Create(&holder_def));
    if (!holder) throw py::error_already_set();
    // Ownership passes to the holder once it exists. Before this, unique_ptr frees the record on
    // an error; after it, dropping the holder does, including when PyCMethod_New fails.
    function_in(holder.ptr()) = f.release();
    py::object function =
        py::reinterpret_steal<py::object>(PyCMethod_New(def, holder.ptr(), module.ptr(), nullptr));
    if (!function) throw py::error_already_set();
    return function;
}

namespace {
// Gives a borrowed pointer: the function inside a method, or the object itself when it is not one.
PyObject* unwrapped(py::handle object) {
    PyObject* function = method_function(object.ptr());
    return function ? function : object.ptr();
}
}  // namespace

bool is_made_function(py::handle object) {
    PyObject* f = unwrapped(object);
    return PyCFunction_Check(f) && is_holder(PyCFunction_GET_SELF(f));
}

std::string qualname_of(py::handle object) {
    // The check must come first, since function_in reads the state of whatever module it is given.
    if (!is_made_function(object)) throw py::type_error("not a function of the package");
    return function_in(PyCFunction_GET_SELF(unwrapped(object)))->qualname;
}

py::object signature_of(py::handle object, bool drop_self) {
    if (!is_made_function(object)) throw py::type_error("not a function of the package");
    PyObject* function = unwrapped(object);
    const Function* f = function_in(PyCFunction_GET_SELF(function));
    py::module_ inspect = py::module_::import("inspect");
    py::object Parameter = inspect.attr("Parameter");
    py::list parameters;
    // self is dropped just when asked for and present, so a plain function keeps its first
    // parameter even with drop_self set.
    for (size_t p = drop_self && f->with_self ? 1 : 0; p < f->total(); ++p) {
        py::dict options;
        if (f->default_at(p)) options["default"] = f->default_at(p);
        const char* kind = p == f->positional() ? "VAR_POSITIONAL" : "POSITIONAL_OR_KEYWORD";
        parameters.append(Parameter(f->name_at(p), Parameter.attr(kind), **options));
    }
    return inspect.attr("Signature")(parameters);
}

}  // namespace brantel
