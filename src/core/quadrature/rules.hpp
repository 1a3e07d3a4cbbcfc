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

// A sub-range of the rule's variable.
struct Range {
    double a, b;
};
// The rules are applied to one range (the first approximation) or two (the halves of a
// bisection) at a time.
inline constexpr std::size_t max_ranges = 2;

// The rule on each range (at most max_ranges), the points of all of them handed to the
// integrand in one batch, range after range.
void qk21(BatchIntegrand f, std::span<const Range> ranges, std::span<RuleResult> out);

// Integral over the sub-range [a, b] of (0, 1] of the transformed integrand: the range of f
// (from `boun` towards the infinity given by `inf`) is mapped by x = boun + inf (1 - t) / t.
void qk15i(BatchIntegrand f, double boun, int inf, std::span<const Range> ranges, std::span<RuleResult> out);

}  // namespace brantel::quadrature
