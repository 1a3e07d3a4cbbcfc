// Raising the interpreter's exceptions with exact messages.
#pragma once
#include <pybind11/pybind11.h>

#include <string>

namespace brantel {
namespace py = pybind11;

// Sets `type(message)` as the pending exception and unwinds to pybind11, which hands it on.
[[noreturn]] void raise(PyObject* type, const std::string& message);
[[noreturn]] inline void raise(py::handle type, const std::string& message) { raise(type.ptr(), message); }

}  // namespace brantel
