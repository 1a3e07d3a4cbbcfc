/*
 * Walks the abscissae once, span by span, and evaluates one of four parabola arcs at each: support
 * or span arc, left or right of the low point.
 */
#include "beam/parabolic.hpp"

namespace brantel::beam {

TendonProfile parabolic_profile(ColumnView XX, const TendonSupports& s, double h) {
    const std::size_t m = s.XX.size();
    for (double xx : XX)
        if (xx > s.XX[m - 1]) throw BeyondLastSupport(xx, s.XX[m - 1]);
    TendonProfile p{Column(XX.size()), Column(XX.size())};
    // k only moves forward, so XX must ascend; the check above keeps k + 1 within the supports.
    std::size_t k = 0;
    for (std::size_t i = 0; i < XX.size(); ++i) {
        const double xx = XX[i];
        while (xx > s.XX[k + 1]) ++k;
        const double x1 = s.XX[k], x2 = s.XX[k + 1];
        const double xm = x1 + s.Milieu[k] * (x2 - x1);
        const double dtrav = s.dtrav[k];
        double a, y;
        if (xx < xm) {
            const double dap = s.dap[k];
            const double xp1 = x1 + s.Xparab_g[k];
            // Both arcs meet at xp1 with equal slope. For xm - x1 = 10, Xparab_g = 2 and d = 0.8,
            // alpha is 0.2 and a is 0.04 or 0.01; the drop 0.04 * 4 and the rise 0.01 * 64 add up
            // to d.
            const double alpha = (xp1 - x1) / (xm - x1);
            const double d = h - dtrav - dap;
            if (xx < xp1) {
                a = d / (alpha * sq(xm - x1));
                y = -dap - a * sq(xx - x1);
            } else {
                a = d / ((1 - alpha) * sq(xm - x1));
                y = -h + dtrav + a * sq(xm - xx);
            }
        } else {
            // The right half takes dap and Xparab_d from the span's right support, but dtrav from
            // its left.
            const double dap = s.dap[k + 1];
            const double xp1 = x2 - s.Xparab_d[k + 1];
            const double alpha = (x2 - xp1) / (x2 - xm);
            const double d = h - dtrav - dap;
            if (xx > xp1) {
                a = d / (alpha * sq(x2 - xm));
                y = -dap - a * sq(xx - x2);
            } else {
                a = d / ((1 - alpha) * sq(x2 - xm));
                y = -h + dtrav + a * sq(xm - xx);
            }
        }
        p.ycable[i] = y;
        p.a[i] = a;
    }
    return p;
}

}  // namespace brantel::beam
