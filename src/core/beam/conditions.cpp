#include "beam/conditions.hpp"

#include <cmath>

#include "beam/span_integrals.hpp"

namespace brantel::beam {

double concordance_ratio(const Abscissae& XX, ColumnView M, ColumnView c, ColumnView I, double x1, double x2,
                         double x3) {
    return J(XX, [&](std::size_t r) { return M[r] / I[r]; }, x1, x2, x3) /
           J(XX, [&](std::size_t r) { return c[r] / I[r]; }, x1, x2, x3);
}

double J_of_product(const Abscissae& XX, ColumnView e, ColumnView F, double x1, double x2, double x3) {
    return J(XX, [&](std::size_t r) { return e[r] * F[r]; }, x1, x2, x3);
}

double formwork_force(const FormworkColumns& c, const SupportDepth& left, const SupportDepth& right,
                      SpanKind kind) {
    const double xj = left.x, xi = right.x;
    const Rows span = window(c.XX, xj, xi);
    const double MMi = max_over(c.Mmax, span);
    // The largest moment is sought in the span itself: a row of another span with the same
    // value would place it elsewhere.
    std::size_t at = span[0];
    for (std::size_t r : span)
        if (c.Mmax[r] == MMi) {
            at = r;
            break;
        }
    const double xMM = c.XX[at];
    // At the largest sagging moment the tendon lies low: the bottom-fibre limit under Mmax
    // bounds the pressure line at the upper core limit.
    const double Ki2 = c.vp[at] - c.dp[at] + c.cmax[at];
    const double Mmi = min_over(c.Mmin, window(c.XX, xj, xi - (xi - xj) / 2));
    const double Mmj = min_over(c.Mmin, window(c.XX, xj + (xi - xj) / 2, xi));
    // End span: the moment of the interior support weighs by the distance of the largest moment
    // from the end support, relative to the span.
    switch (kind) {
        case SpanKind::first: {
            const double w = (xMM - xj) / (xi - xj);
            return std::fabs((MMi - w * Mmj) / (Ki2 + w * right.K));
        }
        case SpanKind::last: {
            const double w = (xi - xMM) / (xi - xj);
            return std::fabs((MMi - w * Mmi) / (Ki2 + w * left.K));
        }
        case SpanKind::interior:
            break;
    }
    return std::fabs((MMi - 0.5 * (Mmi + Mmj)) / (Ki2 + 0.5 * (left.K + right.K)));
}

}  // namespace brantel::beam
