// The wind formulas' own exception leaves a binding as the interpreter's ZeroDivisionError.
#pragma once
#include <pybind11/pybind11.h>

#include "wind/floatops.hpp"

namespace brantel {
namespace py = pybind11;

// Registers, for the calling module only, the translation of wind::zero_division.
inline void translate_wind_errors() {
    py::register_local_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const wind::zero_division& e) {
            PyErr_SetString(PyExc_ZeroDivisionError, e.what());
        }
    });
}

}  // namespace brantel
