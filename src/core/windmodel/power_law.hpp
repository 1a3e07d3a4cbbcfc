// A turbulent wind over flat ground: power-law mean speed over the height, Kaimal-type
// turbulence spectra, exponential coherence and correlation between two points.
//
// Each turbulence component (along-wind u, across-wind v, vertical w) has its own intensity I,
// integral length scale L and coherence decay C. Heights are the z coordinate in global axes,
// distances are between element midpoints.
#pragma once
#include "geometry/vec3.hpp"

namespace brantel::windmodel {

using geometry::Vec3;

struct Profile {
    double uref;   // mean speed at the reference height (m/s)
    double zref;   // reference height (m)
    double alpha;  // exponent of the power law
    double zmin;   // heights below it take the speed at zmin
};

Vec3 midpoint(const Vec3& ptA, const Vec3& ptB);
double distance(const Vec3& p, const Vec3& q);

// uref·(max(z, zmin)/zref)^alpha.
double Umean(const Profile& p, double z);
// One-sided spectrum per hertz at frequency f, sigma = I·U:
// sigma²·6.8·(L/U) / (1 + 10.2·f·L/U)^(5/3).
double spectre(double I, double L, double f, double U);
// Squared coherence between two points at distance d: exp(-4·C·f·d / (U_k + U_l)).
double coherence(double C, double f, double d, double Uk, double Ul);
// exp(-d / L).
double correlation(double L, double d);

}  // namespace brantel::windmodel
