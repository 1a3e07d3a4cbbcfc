// The module-level names that the functions of brantel.Slosh.tankwave look up at each call.
#pragma once
#include <pybind11/pybind11.h>

#include "common/late.hpp"

namespace brantel::tankwave {
namespace py = pybind11;

struct Names {
    LateName numpy, eqsys, G_ij, H_ij;
    py::handle float64;  // numpy.float64, the type of the kernels' results on the native path
    // True while the kernels and the numpy they compute with are the module's own.
    bool native_kernels() const { return numpy.still_native() && G_ij.still_native() && H_ij.still_native(); }
};

Names& names();

py::object eqsys(py::handle D, py::handle S, py::handle A, py::handle B, py::handle C);
py::object lecDonnees(py::handle filename);
py::object tankwave(py::handle Elem, py::handle Cond, py::handle Perm);
py::object G_ij(const std::vector<py::object>& args);
py::object H_ij(const std::vector<py::object>& args);

}  // namespace brantel::tankwave
