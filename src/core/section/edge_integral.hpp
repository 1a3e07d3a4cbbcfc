// The share of one contour edge in the resultants of a section under a strain plane.
//
// An edge p1 -> p2 stands for the triangle (origin, p1, p2), counted with the sign of its
// orientation: over a closed contour the triangles add up to the area the contour encloses
// (counter-clockwise positive), so the shares add up to
//     N = ∫σ dA,   Mx = ∫σ·y dA,   My = ∫σ·x dA,
// moments taken about the origin of the coordinates. The strain at (x, y) is
// epsm + courbx·y + courby·x. Any common apex serves as well as the origin: where the law cannot
// be integrated at the origin's strain (past Sargin's pole), the triangles start from a point of
// the plane where it can, so that an edge fails only when its own strains reach the end of the
// law's domain. A uniform strain there fails as a range reaching it does.
//
// Each triangle is cut along the line of its middle vertex strain into two triangles with an
// apex and a base of constant strain, which reduces each to the one-dimensional integrals of
// σ·τ and σ·τ² along the apex-to-base direction. Those are taken piece by piece between the
// law's kinks: exactly by Gauss rules on polynomial branches, in closed form on power
// branches, and otherwise by the primitives where the strain range is wide enough for their
// differences to be accurate, by a Gauss rule on the stress where it is short.
#pragma once

#include "section/edge_law.hpp"

namespace brantel::section {

struct Shares {
    double n = 0.0, mx = 0.0, my = 0.0;
};

struct Plane {
    double courby, courbx, epsm;
    double strain(double x, double y) const { return epsm + courbx * y + courby * x; }
};

Shares edge_shares(double x1, double y1, double x2, double y2, const Plane& plane, const EdgeLaw& law);
// The same for a law of the law module, its calls made directly rather than through the interface.
class LawIntegrand;
Shares edge_shares(double x1, double y1, double x2, double y2, const Plane& plane, const LawIntegrand& law);

// ∫₀¹ σ(s0 + τ(s1 - s0))·τ dτ and the same with τ²: the apex-to-base integrals.
struct ApexIntegrals {
    double i1, i2;
};
ApexIntegrals apex_integrals(const EdgeLaw& law, double s0, double s1);

}  // namespace brantel::section
