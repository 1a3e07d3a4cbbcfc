// Trapezoid integrals of a tabulated function over one span against the weights of a unit
// end moment: xi, (1 - xi)^2, xi (1 - xi), xi^2, with xi = (x - x1) / (x2 - x1).
#pragma once
#include "beam/column.hpp"

namespace brantel::beam {

enum class Weight { T, A, B, C };

// Integral over the points whose x lies between x1 and x2 (both included, either order), in
// the order of X; pairs are formed up to the shorter of X and Y.
double span_integral(Weight w, const Column& X, const Column& Y, double x1, double x2);

// J: Y against the unit triangle 0 at x1 and x3, 1 at the support x2.
inline double J(const Column& X, const Column& Y, double x1, double x2, double x3) {
    return span_integral(Weight::T, X, Y, x1, x2) + span_integral(Weight::T, X, Y, x3, x2);
}

}  // namespace brantel::beam
