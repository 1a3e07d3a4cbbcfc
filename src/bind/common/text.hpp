// Numbers as the interpreter writes them.
#pragma once
#include <pybind11/pybind11.h>

#include <string>

namespace brantel {
namespace py = pybind11;

// str(x) of a Python float: shortest round-trip digits, "1.0", "1e-05", "1e+16", "inf", "nan".
std::string float_str(double x);
// str(obj) of any object.
std::string py_str(py::handle obj);

}  // namespace brantel
