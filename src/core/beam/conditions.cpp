#include "beam/conditions.hpp"

#include <cmath>

#include "beam/span_integrals.hpp"

namespace brantel::beam {

namespace {

Column ratio(const Column& a, const Column& b) {
    Column r(a.size());
    for (std::size_t k = 0; k < a.size(); ++k) r[k] = a[k] / b[k];
    return r;
}

Column product(const Column& a, const Column& b) {
    Column r(a.size());
    for (std::size_t k = 0; k < a.size(); ++k) r[k] = a[k] * b[k];
    return r;
}

}  // namespace

PairForces concordance_pair(const ZoneColumns& c, double x1, double x2, double x3) {
    PairForces p;
    // e1 = -cmin - Mmin/F: concordance of the lower limit, J(e1/I) <= 0, bounds F from below
    // by -J(Mmin/I) / J(cmin/I); the upper limit gives J(Mmax/I) / J(cmax/I).
    p.F2min = -J(c.XX, ratio(c.Mmin, c.I), x1, x2, x3) / J(c.XX, ratio(c.cmin, c.I), x1, x2, x3);
    p.F2max = J(c.XX, ratio(c.Mmax, c.I), x1, x2, x3) / J(c.XX, ratio(c.cmax, c.I), x1, x2, x3);
    p.Je1 = J(c.XX, product(c.e1, c.F), x1, x2, x3);
    p.Je2 = J(c.XX, product(c.e2, c.F), x1, x2, x3);
    return p;
}

std::vector<double> formwork_forces(const FormworkColumns& c, const std::vector<SupportDepth>& supports) {
    const std::size_t N = supports.size();
    std::vector<double> forces;
    double xi = 0, Ki = 0;
    for (std::size_t k = 0; k < N; ++k) {
        const double xj = xi, Kj = Ki;
        xi = supports[k].x;
        // At a support the tendon lies high: the top-fibre limit under Mmin bounds the pressure
        // line at the lower core limit.
        Ki = supports[k].v_minus_d + supports[k].cmin;
        if (k == 0) continue;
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
        double F3t;
        if (k == 1 || k == N - 1) {
            // End span: the support moment weighs by the distance of the largest moment from the
            // end support, relative to the span, and the support is the interior one.
            if (k == 1) {
                const double w = (xMM - xj) / (xi - xj);
                F3t = std::fabs((MMi - w * Mmj) / (Ki2 + w * Ki));
            } else {
                const double w = (xi - xMM) / (xi - xj);
                F3t = std::fabs((MMi - w * Mmi) / (Ki2 + w * Kj));
            }
        } else {
            F3t = std::fabs((MMi - 0.5 * (Mmi + Mmj)) / (Ki2 + 0.5 * (Kj + Ki)));
        }
        forces.push_back(F3t);
    }
    return forces;
}

}  // namespace brantel::beam
