// The drawing functions as the module binds them (drawing.cpp gives their signatures).
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::cara {
namespace py = pybind11;

py::object diagramme(py::object section, py::object listelois, py::object y_pivot, py::object eps_pivot,
                     py::object nb);
py::object des_sigma(py::object courby, py::object courbx, py::object epsm, py::object section, py::object lois,
                     py::object disc);
py::object des_sigma_sec(py::object courby, py::object courbx, py::object epsm, py::object section,
                         py::object lois, py::object pas);
py::object des_sec(py::object section);

}  // namespace brantel::cara
