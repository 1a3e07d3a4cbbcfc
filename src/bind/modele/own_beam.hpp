// The package's own beam (Poutre of brantel.elements.planeframe) computed by the model itself:
// while an element is exactly that class and nothing overrides the methods a call would run,
// its DOFs, stiffness and D block are what the calls would give, bit for bit, without a Python
// call or a numpy object per element. Anything else is called as written.
#pragma once
#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>

#include "frame/beam.hpp"

namespace brantel::modele {
namespace py = pybind11;

// elem.getddls() when elem is an own beam using the class's getddls: the same list, read the
// same way (its errors too).
std::optional<py::list> own_dofs(py::handle elem);

// Which element method an assembly calls, when it is one an own beam answers natively.
enum class OwnMatrix { none, KelemGL, DelemGL };
OwnMatrix own_matrix(py::handle felem);

// The leading size × size block of elem.<which>(), row-major with `cols` columns, when elem is an
// own beam whose call would run the class's own code to the end: null otherwise, and whenever
// that code would raise (missing characteristics, a vanishing divisor, values that are no plain
// float or int), so that the call then raises its own error. `K` holds a computed stiffness.
const double* own_block(py::handle elem, OwnMatrix which, std::size_t size, frame::Mat6& K,
                        std::size_t& cols);

// elem.calcSol() done natively when elem is an own beam whose call would run the class's own code
// on plain values (the 1 × 1 float matrices the model writes as displacements): true once its sol
// is written, false when it must be called.
bool own_results(py::handle elem);

}  // namespace brantel::modele
