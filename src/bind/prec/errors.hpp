// The beam core's failures as the interpreter's exceptions.
#pragma once
#include <pybind11/pybind11.h>

#include "beam/errors.hpp"
#include "common/text.hpp"

namespace brantel::prec {
namespace py = pybind11;

// EmptyWindow -> ValueError (the builtin max/min text); ZeroLengthSpan -> ZeroDivisionError;
// BeyondLastSupport -> KeyError naming the abscissa and the last support.
inline void register_beam_errors() {
    py::register_local_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const beam::EmptyWindow& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const beam::ZeroLengthSpan& e) {
            const std::string x = float_str(e.x);
            PyErr_SetString(PyExc_ZeroDivisionError,
                            ("travée de longueur nulle (x1 = x2 = " + x + ")").c_str());
        } catch (const beam::BeyondLastSupport& e) {
            const std::string text = "abscisse XX = " + float_str(e.xx) +
                                     " au-delà du dernier appui (XX = " + float_str(e.last) + ")";
            PyErr_SetObject(PyExc_KeyError, py::str(text).ptr());
        }
    });
}

}  // namespace brantel::prec
