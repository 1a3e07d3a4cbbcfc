// What the wind does to one element: its wind frame, incidences, speeds and static loads.
//
// The steps are split where the wind model is asked again for the element's mean speed, so
// that the caller can interleave those calls exactly where the study makes them.
#pragma once
#include "geometry/frame.hpp"
#include "wind/coefficients.hpp"

namespace brantel::wind {

using geometry::Frame;
using geometry::Vec3;

struct ElementWind {
    // Inputs.
    Frame repvent;  // wind frame: x is the mean wind direction
    double rho = 0, U = 0;
    Vec3 ptA{}, ptB{};
    double b = 0;
    double exp = 1;

    // Results, named as in the study.
    Frame rep{};  // element frame (x from ptA to ptB)
    double Lelem = 0;
    Vec3 W{}, E{};  // wind direction and element axis, global axes
    Vec3 vloc{}, uloc{}, wloc{};
    double Uvent = 0, signe = 1, ie = 0;
    double Ulong = 0, ielong = 0;
    Frame repvloc{};
    double r1 = 0;
    Vec3 fstat{};
    double mstat = 0;
};

// Element frame and length, wind axes uloc and vloc, normal speed Uvent, incidence ie.
void wind_frame(ElementWind& w);
// With the mean speed asked again: Ulong, wloc, ielong, repvloc and r1.
void longitudinal(ElementWind& w, double U);
// Static load per unit length fstat (global axes) and torsional moment mstat, both / 1000.
void static_loads(ElementWind& w, CoefficientSource& coefficients);

}  // namespace brantel::wind
