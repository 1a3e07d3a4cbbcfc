/*
 * Changes coordinates between frames, builds a frame from a single direction, and turns vectors or
 * whole frames about an axis. Directions and rotation axes go through `direction`, so a null one
 * throws before any result is formed from it.
 */
#include "geometry/frame.hpp"

#include <cmath>

namespace brantel::geometry {

Vec3 to_global(const Vec3& p, const Frame& R) { return scale(p.x, R.x) + scale(p.y, R.y) + scale(p.z, R.z); }

// Dot products undo `to_global` only while the axes of R are unit and mutually square.
Vec3 to_local(const Vec3& p, const Frame& R) { return {dot(p, R.x), dot(p, R.y), dot(p, R.z)}; }

Vec3 project(const Vec3& p, const Vec3& q) {
    const double qq = dot(q, q);
    if (qq == 0.0) throw std::domain_error("projection onto the plane normal to a null vector");
    return p - scale(dot(p, q) / qq, q);
}

Vec3 direction(const Vec3& v, const char* what) {
    // A null axis would give a frame of null axes, and every result built on it would be wrong.
    if (is_null(v)) throw std::domain_error(what);
    return normalized(v);
}

namespace {
// Part of the unit axis `a` square to the unit vector x.
Vec3 square_part(const Vec3& a, const Vec3& x) { return a - scale(dot(a, x), x); }
}  // namespace

Frame frame_along(const Vec3& v) {
    const Vec3 x = direction(v, "a frame cannot be built along a null vector");
    Vec3 y = square_part(global_frame.z, x);
    // Near the vertical, normalising the tiny remainder would magnify rounding noise. For v = (0,
    // 0, 5) the switch gives y = (1, 0, 0) and z = (0, 1, 0).
    if (norm(y) < vertical_tolerance) y = square_part(global_frame.x, x);
    y = normalized(y);
    return {x, y, cross(x, y)};
}

Frame normalized(const Frame& R) { return {normalized(R.x), normalized(R.y), normalized(R.z)}; }

namespace {
Vec3 rotation_axis(const Vec3& axis) {
    return direction(axis, "a rotation needs an axis, not a null vector");
}

// k must already be a unit vector, otherwise the cross and dot terms scale the result.
Vec3 rotate_unit(const Vec3& v, const Vec3& k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return scale(c, v) + scale(s, cross(k, v)) + scale(dot(k, v) * (1.0 - c), k);
}

}  // namespace

Vec3 rotate(const Vec3& v, const Vec3& axis, double angle) {
    return rotate_unit(v, rotation_axis(axis), angle);
}

Frame rotate(const Frame& R, const Vec3& axis, double angle) {
    // The axis is normalised once, so all three axes turn about the same k.
    const Vec3 k = rotation_axis(axis);
    return {rotate_unit(R.x, k, angle), rotate_unit(R.y, k, angle), rotate_unit(R.z, k, angle)};
}

}  // namespace brantel::geometry
