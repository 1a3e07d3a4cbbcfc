// Three-component vectors: points, directions and mode-shape vectors in space.
//
// The componentwise operations are templates over the number type, so that the binding can
// run them on doubles or on the interpreter's numbers; lengths, projections and frame changes
// are computed on doubles only.
#pragma once
#include <cmath>

namespace brantel::geometry {

template <class T>
struct V3 {
    T x, y, z;
};
using Vec3 = V3<double>;

template <class T>
V3<T> operator+(const V3<T>& p, const V3<T>& q) {
    return {p.x + q.x, p.y + q.y, p.z + q.z};
}
template <class T>
V3<T> operator-(const V3<T>& p, const V3<T>& q) {
    return {p.x - q.x, p.y - q.y, p.z - q.z};
}
// Componentwise product (the `*` of two points).
template <class T>
V3<T> times(const V3<T>& p, const V3<T>& q) {
    return {p.x * q.x, p.y * q.y, p.z * q.z};
}
// Vector product p × q (the `/` of two points).
template <class T>
V3<T> cross(const V3<T>& p, const V3<T>& q) {
    return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}
// s · p with the number on the left, and p · s with it on the right: the operand order is kept
// because it decides the result type on the interpreter's path.
template <class S, class T>
V3<T> scale(const S& s, const V3<T>& p) {
    return {s * p.x, s * p.y, s * p.z};
}
template <class T, class S>
V3<T> scaled(const V3<T>& p, const S& s) {
    return {p.x * s, p.y * s, p.z * s};
}

// Scalar product summed the way the interpreter's sum() adds the componentwise product:
// from 0, left to right. Callers compare results bit for bit with that reading.
inline double dot(const Vec3& p, const Vec3& q) {
    double s = 0.0;
    s += p.x * q.x;
    s += p.y * q.y;
    s += p.z * q.z;
    return s;
}

inline double norm(const Vec3& p) { return std::sqrt(dot(p, p)); }

// Every component zero: no direction at all (a vector of tiny components still has one, though
// its norm underflows).
inline bool is_null(const Vec3& p) { return p.x == 0.0 && p.y == 0.0 && p.z == 0.0; }

// Unit vector along p; the null vector stays null, so a degenerate direction gives zero
// components downstream instead of NaN. The vector is first brought to a largest component
// near 1 by a power of two: the squares of components such as 1e-300 or 1e300 would underflow
// or overflow, and an exact scaling leaves the result of every other vector unchanged to the bit.
inline Vec3 normalized(const Vec3& p) {
    if (is_null(p)) return p;
    Vec3 q = p;
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
        const int e = std::ilogb(std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))));
        q = {std::scalbn(p.x, -e), std::scalbn(p.y, -e), std::scalbn(p.z, -e)};
    }
    const double n = norm(q);
    return {q.x / n, q.y / n, q.z / n};
}

}  // namespace brantel::geometry
