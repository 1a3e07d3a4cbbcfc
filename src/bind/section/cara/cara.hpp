// The pieces of the module brantel.section.cara, bound in the module's order by cara.cpp.
#pragma once
#include <pybind11/pybind11.h>

#include "common/late.hpp"

namespace brantel::cara {
namespace py = pybind11;

// The module's names that its functions look up at each call, with what the module bound at
// load (the native objects that allow the core to be called directly).
struct Names {
    LateName int_seg, equilibre, abc, scipy;
    py::handle minimize;  // scipy.optimize.minimize as it was at load
};
Names& names();

void bind_contours(py::module_& m);      // tole, circle, toleT
void bind_equilibre(py::module_& m);     // equilibre
void bind_deformations(py::module_& m);  // deformations
void bind_pivot(py::module_& m);         // abc, pivot

// equilibre as the module's function computes it, for callers inside the module.
py::object equilibre(py::handle courby, py::handle courbx, py::handle epsm, py::handle toles, py::handle lois,
                     py::handle verbose);

}  // namespace brantel::cara
