// The Gauss-Kronrod rules of QUADPACK (QK21 on a finite range, QK15I on the image of an
// infinite range), with their error estimate. Each rule hands all its points to the integrand
// at once, in the order QUADPACK evaluates them.
#pragma once
#include "quadrature/quadpack.hpp"

namespace brantel::quadrature {

struct RuleResult {
    double result;  // Kronrod approximation of the integral
    double abserr;  // estimate of its absolute error
    double resabs;  // approximation of the integral of |f|
    double resasc;  // approximation of the integral of |f - mean of f|
};

RuleResult qk21(BatchIntegrand f, double a, double b);

// Integral over the sub-range [a, b] of (0, 1] of the transformed integrand: the range of f
// (from `boun` towards the infinity given by `inf`) is mapped by x = boun + inf (1 - t) / t.
RuleResult qk15i(BatchIntegrand f, double boun, int inf, double a, double b);

}  // namespace brantel::quadrature
