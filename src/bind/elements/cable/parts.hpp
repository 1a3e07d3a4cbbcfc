// What the files of brantel.elements.cable share.
#pragma once
#include <pybind11/pybind11.h>

#include "common/late.hpp"

namespace brantel::cable_bind {
namespace py = pybind11;

// The module's names, looked up at each call: the functions call one another through them.
struct Names {
    LateName tension, point, tensionini, longvide, scipy;
};
Names& names();

void define_functions(py::module_& m);
void define_test(py::module_& m);

}  // namespace brantel::cable_bind
