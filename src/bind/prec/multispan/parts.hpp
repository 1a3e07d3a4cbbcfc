// The pieces of brantel.prec.multispan: each binds its functions in the module's order.
#pragma once
#include <pybind11/pybind11.h>

#include <string>

#include "common/late.hpp"
#include "prec/beam_tables.hpp"

namespace brantel::prec {

// The names the functions read from the module's namespace when they run.
struct ModuleNames {
    LateName np, plt, mticker;
};
const ModuleNames& names();

void def_intcarac(py::module_& m);
void def_zone(py::module_& m);        // calcP1, calcfuseau
void def_clipping(py::module_& m);    // ecretage
void def_integrals(py::module_& m);   // intT, intA, intB, intC, J
void def_conditions(py::module_& m);  // calcP2, calcP3
void def_concordant(py::module_& m);  // calcConcord
void def_figures(py::module_& m);     // dessin
void def_kernels(py::module_& m);     // _kernels, private, after the module's own names

// The console report: one print call per line; numbers as "{:8.3f}".
void say(const std::string& line);
std::string f83(double x);

}  // namespace brantel::prec
