/*
 * Evaluates the wind formulas as plain functions without shared state; divisions and powers go
 * through py_div and py_pow, so a zero divisor throws instead of giving inf.
 */
#include "windmodel/power_law.hpp"

#include <cmath>

#include "wind/floatops.hpp"

namespace brantel::windmodel {

using wind::py_div;
using wind::py_pow;

Vec3 midpoint(const Vec3& ptA, const Vec3& ptB) {
    return {0.5 * (ptA.x + ptB.x), 0.5 * (ptA.y + ptB.y), 0.5 * (ptA.z + ptB.z)};
}

double distance(const Vec3& p, const Vec3& q) { return geometry::norm(p - q); }

double Umean(const Profile& p, double z) {
    // With zmin 5, zref 10, uref 20 and alpha 0.5, a z of 2 gives 20 * 0.5^0.5, about 14.1.
    const double height = p.zmin > z ? p.zmin : z;
    return p.uref * py_pow(py_div(height, p.zref), p.alpha);
}

double spectre(double I, double L, double f, double U) {
    const double sigma = I * U;
    const double scale = py_div(L, U);
    return py_div(py_pow(sigma, 2) * 6.8 * scale, py_pow(1 + 10.2 * f * scale, 5.0 / 3.0));
}

double coherence(double C, double f, double d, double Uk, double Ul) {
    return std::exp(py_div(-4 * C * f * d, Uk + Ul));
}

double correlation(double L, double d) { return std::exp(py_div(-d, L)); }

}  // namespace brantel::windmodel
