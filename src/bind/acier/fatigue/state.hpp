// What the functions of brantel.acier.fatigue need to tell the module's own objects from a
// caller's, and the late-bound names of the module.
#pragma once
#include <pybind11/pybind11.h>

#include "common/dual_path.hpp"
#include "common/late.hpp"

namespace brantel::acier {
namespace py = pybind11;

struct FatigueState {
    // The classes and the function objects of their methods (held for the process's life).
    py::handle Detail, Dirlik, Bendat, Holmes, Ventm;
    py::handle wohler, dirlik_p, bendat_p, holmes_p, ventm_p;
    // The module's own functions.
    py::handle integrale, endom;
    // Names the code looks up in the module at each use.
    LateName Dirlik_name, Holmes_name, endom_name, exp_name, integrate_name, np_name;
    // scipy.integrate.quad as it was at load: the quadrature the native port stands for.
    py::handle quad;

    PyMath math() const { return {&exp_name, nullptr}; }
};

FatigueState& state();

// The classes Detail, Dirlik, Bendat, Holmes, Ventm, bound in this order.
void define_classes(py::module_& m);
// The functions endom and Etot, bound in this order.
void define_functions(py::module_& m);

// Dirlik.integrale: the five spectral moments of `spectre`.
py::list integrale(py::handle spectre);

}  // namespace brantel::acier
