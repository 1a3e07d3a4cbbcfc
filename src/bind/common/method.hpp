// Methods of the package's classes: a function of the package set on a class.
//
// A method binds the instance first when looked up on one, as a def does. Looked up on the class
// it is the method object itself, as a def's function is, so that a method read from a class and
// set back (a patch undone) or set on another class binds again. It reads as its function does
// (name, qualified name, module, docstring, signature, repr) and pickles by its qualified name.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel {
namespace py = pybind11;

// The method calling `function` (a function made by make_function) with the instance first.
py::object make_method(py::object function);

// The function of a method made by make_method (borrowed), or null for any other object.
PyObject* method_function(PyObject* object);

}  // namespace brantel
