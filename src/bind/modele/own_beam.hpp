// The package's own beam (Poutre of brantel.elements.planeframe) computed by the model itself:
// while an element is exactly that class, nothing overrides the methods a call would run, and
// what those methods read (its nodes, their frames and axes) are the package's own classes, whose
// attributes are read without any code of the caller's, its DOFs, stiffness and D block are what
// the calls would give, bit for bit, without a Python call or a numpy object per element. Anything
// else is called as written. A missing attribute sends the element to its call, which raises its
// own error; any other error met while reading is raised as it comes.
#pragma once
#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>

#include "frame/beam.hpp"

namespace brantel::modele {
namespace py = pybind11;

// elem.getddls() when elem is an own beam using the class's getddls: the same DOFs, read the
// same way (its errors too).
std::optional<py::tuple> own_dofs(py::handle elem);

// Which element method an assembly calls, when it is one an own beam answers natively.
enum class OwnMatrix { none, KelemGL, DelemGL };
OwnMatrix own_matrix(py::handle felem);

// What an own beam's stiffness was computed from: its section and length, and the turns of its
// end nodes' x axes onto its own.
struct LocalFrame {
    frame::Section s{};
    double L = 0;
    frame::Turn A{}, B{};
    frame::Mat6 k() const { return *frame::kelem(s, L); }  // once the stiffness was computed
    frame::Mat6 R() const { return frame::rotation(A, B); }
};

// The leading size × size block of elem.<which>(), row-major with `cols` columns, when elem is an
// own beam whose call would run the class's own code to the end: null otherwise, and whenever
// that code would raise (missing characteristics, a vanishing divisor, values that are no plain
// float or int), so that the call then raises its own error. `K` holds a computed stiffness, and
// `local`, when given, the local frame it was turned from.
const double* own_block(py::handle elem, OwnMatrix which, std::size_t size, frame::Mat6& K,
                        std::size_t& cols, LocalFrame* local = nullptr);

// What elem.calcSol() would write as sol for an own beam whose call would run the class's own
// code, from the local frame its stiffness was computed from and its end displacements: valid
// while nothing has changed the beam or its class since. Nothing when calcSol must be called.
std::optional<frame::Vec6> own_end_forces(py::handle elem, const LocalFrame& local, const frame::Vec6& dep);

// elem.calcSol() done natively when elem is an own beam whose call would run the class's own code
// on plain values (the 1 × 1 float matrices the model writes as displacements): true once its sol
// is written, false when it must be called.
bool own_results(py::handle elem);

}  // namespace brantel::modele
