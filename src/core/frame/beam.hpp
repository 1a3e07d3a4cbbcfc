// Two-node plane beam with shear deformation (Timoshenko), in its own axes and turned into the
// frames of its end nodes.
//
// Local DOF order: 0 axial displacement of A, 1 transverse displacement of A, 2 rotation of A;
// 3, 4, 5 the same at B. Matrices are 6 × 6, row-major.
#pragma once
#include <array>
#include <optional>

namespace brantel::frame {

using Mat6 = std::array<double, 36>;
using Vec6 = std::array<double, 6>;

struct Section {
    double E, I, S, k, nu;  // modulus, second moment, area, shear coefficient (0: no shear), Poisson
};

// Local stiffness for length L; empty when a divisor vanishes (L, L² or L³ = 0, the powers
// underflowing for a very short beam, or with shear S·G = 0, nu = -1 or phi = -1). Shear
// deformation softens bending only: the axial terms stay ±S·E/L.
std::optional<Mat6> kelem(const Section& s, double L);

// Cosine and sine of the angle that turns a node's x axis onto the element axis (both unit):
// the scalar product and the z component of node axis ∧ element axis, so the sign of the angle
// is kept whatever the beam's orientation.
struct Turn {
    double cos, sin;
};
Turn turn(const std::array<double, 3>& node_axis, const std::array<double, 3>& element_axis);

// Block-diagonal rotation, local components to nodal ones: [[cA, -sA, 0], [sA, cA, 0], [0, 0, 1]]
// for node A, the same with B's values for node B.
Mat6 rotation(const Turn& A, const Turn& B);

// rot · k · rotᵀ.
Mat6 to_nodes(const Mat6& rot, const Mat6& k);

// End forces NXA, TYA, MZA, NXB, TYB, MZB from the nodal displacements: k · rotᵀ · dep, with
// MZA, NXB and TYB negated so that each reads as the internal force of the beam's sign convention.
Vec6 end_forces(const Mat6& k, const Mat6& rot, const Vec6& dep);

}  // namespace brantel::frame
