/*
 * Creates Python classes by calling type() with a namespace, then attaches C++ bodies to them as
 * attributes. add_method and add_plain_method go through make_function and set_as_method, while
 * add_def_method compiles a small Python def that forwards to a C++ function. The class must exist
 * first, because its __qualname__ and __module__ name whatever is added.
 */
#include "common/pyclass.hpp"

#include <string>

#include "common/method.hpp"

namespace brantel {

// The class attribute __signature__: inspect.signature(cls) and help(cls) skip an __init__ that
// is a builtin function, so the class reports its __init__'s parameters (self dropped) itself.
// For an instance, or a subclass whose __init__ is not ours, it gives None and inspect carries on
// as usual.
py::object init_signature() {
    // Built on the first call and kept as a raw pointer that is never released, so no static
    // destructor touches Python at exit.
    static PyObject* descriptor = [] {
        py::dict ns;
        ns["__module__"] = py::str("brantel");
        ns["__qualname__"] = py::str("_InitSignature");
        py::object type = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type));
        // type() is called directly: make_class would re-enter init_signature while this static is
        // still being initialised.
        py::object cls = type(py::str("_InitSignature"), py::tuple(), ns);
        add_method(cls, "__get__", {param("instance"), param("owner", py::none())},
                   [](py::handle, const std::vector<py::object>& a) -> py::object {
                       if (!a[0].is_none() || a[1].is_none()) return py::none();
                       // The lookup follows inheritance, so a subclass without its own __init__
                       // reports its base's parameters.
                       py::object init = py::getattr(a[1], "__init__");
                       if (!is_made_function(init)) return py::none();
                       return signature_of(init, true);
                   });
        return cls().release().ptr();
    }();
    return py::reinterpret_borrow<py::object>(descriptor);
}

py::object make_class(py::module_& m, const char* name, py::tuple bases, const char* doc) {
    py::dict ns;
    ns["__module__"] = m.attr("__name__");
    ns["__qualname__"] = py::str(name);
    if (doc) ns["__doc__"] = py::str(doc);
    ns["__signature__"] = init_signature();
    py::object type = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type));
    py::object cls = type(py::str(name), bases, ns);
    m.attr(name) = cls;
    return cls;
}

py::object set_as_method(py::handle cls, const char* name, py::object function) {
    py::object method = make_method(std::move(function));
    py::setattr(cls, name, method);
    return method;
}

namespace {

// A method's body gets self apart from the other arguments; self leaves the vector in place,
// without a second vector per call.
Body method_body(MethodBody body) {
    return [body = std::move(body)](std::vector<py::object>& bound) {
        // self is moved out before the erase shifts the rest down: {self, a, b} becomes {a, b}.
        // The vector must hold at least self.
        py::object self = std::move(bound.front());
        bound.erase(bound.begin());
        return body(self, bound);
    };
}

std::string qualified(py::handle cls, const char* name) {
    return py::str(cls.attr("__qualname__")).cast<std::string>() + "." + name;
}

}  // namespace

py::object add_method(py::handle cls, const char* name, std::vector<Param> params, MethodBody body,
                      const char* doc) {
    return set_as_method(cls, name,
                         make_function(name, qualified(cls, name), cls.attr("__module__"), true,
                                       std::move(params), method_body(std::move(body)), doc));
}

py::object add_plain_method(py::handle cls, const char* name, std::vector<Param> params, Body body,
                            const char* doc) {
    return set_as_method(cls, name,
                         make_function(name, qualified(cls, name), cls.attr("__module__"), false,
                                       std::move(params), std::move(body), doc));
}

py::object add_def_method(py::handle cls, const char* name, std::vector<Param> params, MethodBody body,
                          const char* doc) {
    const std::string qualname = qualified(cls, name);
    std::vector<Param> required;
    // For name "f" with parameters x and y, y having a default, the text becomes "def f(self, x,
    // y=__default1)" returning "__impl(self, x, y)".
    std::string header = std::string("def ") + name + "(self", call = "__impl(self";
    py::dict ns;
    for (std::size_t k = 0; k < params.size(); ++k) {
        const Param& p = params[k];
        // No default is passed on: the def has already filled it in, so a changed __defaults__
        // takes effect.
        required.push_back(param(p.name));
        header += std::string(", ") + p.name;
        call += std::string(", ") + p.name;
        if (p.default_value) {
            const std::string slot = "__default" + std::to_string(k);
            header += "=" + slot;
            // Defaults enter by name, not as source text, so an object of any kind keeps its
            // identity.
            ns[py::str(slot)] = p.default_value;
        }
    }
    ns["__impl"] = make_function(name, qualname, cls.attr("__module__"), true, std::move(required),
                                 method_body(std::move(body)), nullptr);
    const std::string source = header + "):\n    return " + call + ")\n";
    py::object builtins = py::module_::import("builtins");
    const std::string file = "<" + py::str(cls.attr("__module__")).cast<std::string>() + ">";
    // ns becomes the def's globals. The default names are evaluated here and must already be set;
    // __impl is looked up at each call.
    builtins.attr("exec")(builtins.attr("compile")(source, file, "exec"), ns);
    py::object function = ns[name];
    // The compiled def knows only its bare name, so its qualified name and module are set
    // afterwards.
    function.attr("__qualname__") = qualname;
    function.attr("__module__") = cls.attr("__module__");
    function.attr("__doc__") = doc ? py::object(py::str(doc)) : py::none();
    // A Python function binds itself on lookup, so it needs no make_method wrapper.
    py::setattr(cls, name, function);
    return function;
}

bool is_bound(py::handle bound, py::handle function) {
    // The function is compared by identity. A plain function stored on the instance fails the
    // first test, since lookup does not bind it.
    return PyMethod_Check(bound.ptr()) && PyMethod_GET_FUNCTION(bound.ptr()) == function.ptr();
}

}  // namespace brantel
