// Orthonormal frames and changes of coordinates.
#pragma once
#include <stdexcept>

#include "geometry/vec3.hpp"

namespace brantel::geometry {

// A frame is its three axes in global coordinates; frames have no origin.
struct Frame {
    Vec3 x, y, z;
};

inline const Frame global_frame{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

// Global coordinates of the vector whose coordinates in R are p: p.x·R.x + p.y·R.y + p.z·R.z.
Vec3 to_global(const Vec3& p, const Frame& R);
// Coordinates in R of the global vector p: (p·R.x, p·R.y, p·R.z).
Vec3 to_local(const Vec3& p, const Frame& R);

// Projection of p onto the plane normal to q: p − (p·q / q·q) q.
// Throws std::domain_error for a null q.
Vec3 project(const Vec3& p, const Vec3& q);

// Unit vector along v, which must be a direction: std::domain_error `what` for the null vector.
Vec3 direction(const Vec3& v, const char* what);

// The frame of a direction v: x = v normalised; y = the part of the global Z axis square to x,
// normalised; z = x ∧ y. When x lies along Z (its square part of Z shorter than
// `vertical_tolerance`), y is the part of the global X axis square to x instead.
// Throws std::domain_error for a null v.
inline constexpr double vertical_tolerance = 1e-9;
Frame frame_along(const Vec3& v);

// Frame with every axis normalised.
Frame normalized(const Frame& R);

// v turned by `angle` radians about the direction `axis` (right-hand rule, Rodrigues' formula).
// Throws std::domain_error for a null axis.
Vec3 rotate(const Vec3& v, const Vec3& axis, double angle);
Frame rotate(const Frame& R, const Vec3& axis, double angle);

}  // namespace brantel::geometry
