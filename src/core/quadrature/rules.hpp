// The Gauss-Kronrod rules of QUADPACK (QK21 on a finite range, QK15I on the image of an
// infinite range), with their error estimate.
#pragma once
#include "quadrature/quadpack.hpp"

namespace brantel::quadrature {

struct RuleResult {
    double result;  // Kronrod approximation of the integral
    double abserr;  // estimate of its absolute error
    double resabs;  // approximation of the integral of |f|
    double resasc;  // approximation of the integral of |f - mean of f|
};

RuleResult qk21(Integrand f, double a, double b);

// Integral over the sub-range [a, b] of (0, 1] of the transformed integrand: the range of f
// (from `boun` towards the infinity given by `inf`) is mapped by x = boun + inf (1 - t) / t.
RuleResult qk15i(Integrand f, double boun, int inf, double a, double b);

}  // namespace brantel::quadrature
