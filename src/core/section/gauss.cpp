#include "section/gauss.hpp"

#include <array>
#include <cmath>
#include <stdexcept>

namespace brantel::section {

namespace {

// Nodes by Newton's method on the Legendre polynomial in long double, so that the rounded
// doubles carry no error of their own.
GaussRule build(int m) {
    GaussRule rule;
    rule.nodes.resize(m);
    rule.weights.resize(m);
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int i = 0; i < m; ++i) {
        long double x = std::cos(pi * (i + 0.75L) / (m + 0.5L));
        long double dp = 0;
        for (int iter = 0; iter < 100; ++iter) {
            long double p0 = 1, p1 = x;
            for (int k = 2; k <= m; ++k) {
                long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            if (m == 1) p0 = 1;
            dp = m * (x * p1 - p0) / (x * x - 1);
            long double dx = p1 / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-21L) break;
        }
        // On [0, 1]: node (1 - x)/2 keeps them ascending; weight halves.
        long double w = 2 / ((1 - x * x) * dp * dp);
        rule.nodes[i] = static_cast<double>((1 - x) / 2);
        rule.weights[i] = static_cast<double>(w / 2);
    }
    return rule;
}

const std::array<GaussRule, max_gauss_points> rules = [] {
    std::array<GaussRule, max_gauss_points> r;
    for (int m = 1; m <= max_gauss_points; ++m) r[m - 1] = build(m);
    return r;
}();

}  // namespace

// Built when the library loads: the edge integration asks for a rule for every piece of every
// edge, and a lookup is then a plain index.
const GaussRule& gauss_rule(int m) {
    if (m < 1 || m > max_gauss_points) throw std::out_of_range("gauss_rule");
    return rules[m - 1];
}

}  // namespace brantel::section
