// Classes built the way a class statement builds them, with methods written in C++.
//
// The class is made by type(name, bases, namespace): its instances keep their attributes in an
// ordinary __dict__ (in the order they are set), it may derive from a class of another
// extension module through that class's Python type alone, and a script may subclass it or
// rebind its methods. A method takes self and then its parameters as a def statement does:
// by position or by keyword, with defaults, and with the interpreter's TypeError texts.
#pragma once
#include <pybind11/pybind11.h>

#include <functional>
#include <vector>

#include "common/function.hpp"

namespace brantel {
namespace py = pybind11;

// self, then one object per parameter in declaration order, defaults filled in.
using MethodBody = std::function<py::object(py::handle self, const std::vector<py::object>& args)>;

// type(name, bases, {"__module__": module name, "__qualname__": name[, "__doc__": doc]}),
// bound as the module attribute `name` and returned. Without `doc` the class has no docstring.
py::object make_class(py::module_& m, const char* name, py::tuple bases = py::tuple(),
                      const char* doc = nullptr);

// The descriptor every class of the package holds as __signature__: the parameters of the
// class's own __init__ (self dropped), None for an instance or for a subclass with an __init__
// of its own.
py::object init_signature();

// Adds method `name` to `cls` and returns the method object (see method.hpp) it set, so that a
// caller can tell whether an instance still uses it. `doc` is the exact docstring (none when null). C++
// exceptions leave the method as the interpreter's exceptions, through pybind11's translators.
py::object add_method(py::handle cls, const char* name, std::vector<Param> params, MethodBody body,
                      const char* doc = nullptr);

// Adds a method written as a def whose parameters are all named, the first one receiving the
// instance (`def __add__(a, b)`); the body gets every argument, the instance first.
py::object add_plain_method(py::handle cls, const char* name, std::vector<Param> params, Body body,
                            const char* doc = nullptr);

// Sets `function` (made by make_function) on `cls` as method `name`; returns the method object.
py::object set_as_method(py::handle cls, const char* name, py::object function);

// Adds a method that is an ordinary Python function: a one-line `def` with the parameters and
// default objects given, whose body calls the C++ body. For the methods whose `__defaults__`
// callers read or change (a builtin function has none); the def reads its defaults at each
// call, as any def does. Returns the function.
py::object add_def_method(py::handle cls, const char* name, std::vector<Param> params, MethodBody body,
                          const char* doc = nullptr);

// True when `bound` (an attribute looked up on an instance) is `function` (a method object, or
// any function) bound to that instance.
bool is_bound(py::handle bound, py::handle function);

}  // namespace brantel
