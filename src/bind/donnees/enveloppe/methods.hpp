// Methods whose parameters are not named self: a def statement in a class body may name its
// first parameter anything, and the signature shows that name.
#pragma once
#include <pybind11/pybind11.h>

#include "common/function.hpp"

namespace brantel::enveloppe {
namespace py = pybind11;

// Adds the plain function `name(params)` to `cls`; an instance binds itself to the first one.
void add_function(py::handle cls, const char* name, std::vector<Param> params, Body body, const char* doc = nullptr);

// Adds `name(*args)`: positional arguments only, as a tuple; a keyword argument gets the
// interpreter's TypeError text.
void add_varargs(py::handle cls, const char* name, std::function<py::object(py::tuple)> body, const char* doc);

}  // namespace brantel::enveloppe
