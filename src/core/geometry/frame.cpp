#include "geometry/frame.hpp"

#include <cmath>

namespace brantel::geometry {

Vec3 to_global(const Vec3& p, const Frame& R) {
    return scale(p.x, R.x) + scale(p.y, R.y) + scale(p.z, R.z);
}

Vec3 to_local(const Vec3& p, const Frame& R) { return {dot(p, R.x), dot(p, R.y), dot(p, R.z)}; }

Vec3 project(const Vec3& p, const Vec3& q) {
    const double qq = dot(q, q);
    if (qq == 0.0) throw std::domain_error("projection onto the plane normal to a null vector");
    return p - scale(dot(p, q) / qq, q);
}

namespace {
// Part of the unit axis `a` square to the unit vector x.
Vec3 square_part(const Vec3& a, const Vec3& x) { return a - scale(dot(a, x), x); }
}  // namespace

Frame frame_along(const Vec3& v) {
    const Vec3 x = normalized(v);
    Vec3 y = square_part(global_frame.z, x);
    if (norm(y) < vertical_tolerance) y = square_part(global_frame.x, x);
    y = normalized(y);
    return {x, y, cross(x, y)};
}

Frame normalized(const Frame& R) { return {normalized(R.x), normalized(R.y), normalized(R.z)}; }

Vec3 rotate(const Vec3& v, const Vec3& axis, double angle) {
    const Vec3 k = normalized(axis);
    const double c = std::cos(angle), s = std::sin(angle);
    return scale(c, v) + scale(s, cross(k, v)) + scale(dot(k, v) * (1.0 - c), k);
}

Frame rotate(const Frame& R, const Vec3& axis, double angle) {
    return {rotate(R.x, axis, angle), rotate(R.y, axis, angle), rotate(R.z, axis, angle)};
}

}  // namespace brantel::geometry
