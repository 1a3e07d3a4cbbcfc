/*
 * Works out the wind on one element in three steps that share the ElementWind passed in. They must
 * run in order: wind_frame sets the axes, normal speed and incidence, longitudinal reads those
 * axes to get the speed along the element, and static_loads turns both speeds and incidences into
 * a force and a moment.
 */
#include "wind/element_wind.hpp"

#include <cmath>
#include <numbers>

#include "wind/floatops.hpp"

namespace brantel::wind {

using geometry::cross;
using geometry::dot;
using geometry::scale;

namespace {

constexpr Vec3 unit_x{1.0, 0.0, 0.0};

// Clamped to [-1, 1] the way the study writes it, so that NaN becomes -1.
double clamp_cosine(double c) {
    if (!(c > -1)) c = -1;
    if (!(c < 1)) c = 1;
    return c;
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

}  // namespace

void wind_frame(ElementWind& w) {
    w.rep = geometry::frame_along(w.ptB - w.ptA);
    w.Lelem = geometry::norm(w.ptB - w.ptA);
    w.W = geometry::to_global(unit_x, w.repvent);
    w.E = geometry::to_global(unit_x, w.rep);
    w.vloc = geometry::normalized(cross(w.W, w.E));
    w.uloc = cross(w.E, w.vloc);
    // Since uloc is the wind direction with its part along the element removed, this product is
    // the sine of the angle between them: at 30 degrees and exp 1, Uvent is half of U.
    w.Uvent = w.U * py_pow(dot(w.uloc, w.W), w.exp);
    // acos covers only 0 to 180 degrees; the sign extends ie to negative incidences.
    w.signe = std::copysign(1.0, dot(w.uloc, w.rep.y));
    const double cosinus = clamp_cosine(dot(w.uloc, w.rep.z));
    w.ie = degrees(w.signe * std::acos(cosinus));
}

void longitudinal(ElementWind& w, double U) {
    const double along = dot(w.rep.x, w.repvent.x);
    // The absolute value keeps a wind blowing against the element axis from making py_pow throw on
    // a fractional exp.
    w.Ulong = U * py_pow(std::fabs(along), w.exp);
    w.wloc = scale(std::copysign(1.0, along), w.rep.x);
    w.ielong = degrees(std::acos(clamp_cosine(along)));
    w.repvloc = {w.uloc, w.vloc, scale(-1.0, w.rep.x)};
    const Vec3 wind_in_element = geometry::to_local(geometry::to_global(unit_x, w.repvent), w.rep);
    w.r1 = py_pow(geometry::norm(geometry::project(wind_in_element, unit_x)), 2);
}

void static_loads(ElementWind& w, CoefficientSource& coefficients) {
    const double CX = coefficients.get(w.ie, Coef::CX);
    const double CZ = coefficients.get(w.ie, Coef::CZ);
    const double transverse = 0.5 * w.rho * py_pow(w.Uvent, 2) * w.b / 1000;
    w.fstat = scale(transverse, scale(CX, w.uloc) + scale(CZ, w.vloc));
    const double CL = coefficients.get(w.ielong, Coef::CL);
    const double along = 0.5 * w.rho * py_pow(w.Ulong, 2) * w.b / 1000;
    w.fstat = w.fstat + scale(along, scale(CL, w.wloc));
    const double CM = coefficients.get(w.ie, Coef::CM);
    w.mstat = 0.5 * w.rho * py_pow(w.Uvent, 2) * py_pow(w.b, 2) / 1000 * CM;
}

}  // namespace brantel::wind
