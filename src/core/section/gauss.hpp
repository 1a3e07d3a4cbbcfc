// Gauss-Legendre rules on [0, 1]: an m-point rule integrates polynomials of degree 2m - 1
// exactly, which is what makes the integration of polynomial law branches exact.
#pragma once

#include <vector>

namespace brantel::section {

struct GaussRule {
    std::vector<double> nodes;    // in (0, 1), ascending
    std::vector<double> weights;  // summing to 1
};

// The m-point rule, 1 <= m <= max_gauss_points; built once, then shared.
const GaussRule& gauss_rule(int m);
inline constexpr int max_gauss_points = 24;

}  // namespace brantel::section
