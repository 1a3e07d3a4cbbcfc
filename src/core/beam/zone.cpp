#include "beam/zone.hpp"

namespace brantel::beam {

Opening opening_condition(const Sections& s, ColumnView Mmin, ColumnView Mmax, double smin, double smax) {
    Opening o;
    for (std::size_t r = 0; r < Mmin.size(); ++r) {
        const double B = s.B[r], v = s.v[r], vp = s.vp[r], dM = Mmax[r] - Mmin[r];
        const double i2 = sq(root(s.I[r] / B));
        const double k = v * vp / (i2 * (v + vp));
        const double inverses = 1 / v + 1 / vp;
        o.F1 = builtin_max(o.F1, k * (dM + smin * B * i2 * inverses));
        o.Fmax = builtin_min(o.Fmax, k * (-Mmax[r] + Mmin[r] + smax * B * i2 * inverses));
        o.dsigmin = builtin_max(o.dsigmin, dM * builtin_max(v, vp) / (i2 * B));
    }
    return o;
}

void tendon_zone(const Sections& s, ColumnView Mmin, ColumnView Mmax, ColumnView F, double smin, double smax,
                 const Zone& z) {
    for (std::size_t r = 0; r < Mmin.size(); ++r) {
        const double B = s.B[r], v = s.v[r], vp = s.vp[r], f = F[r];
        const double i2 = sq(root(s.I[r] / B));
        const double cmin = -i2 * builtin_max((smin * B / f - 1) / v, (1 - smax * B / f) / vp);
        const double cmax = i2 * builtin_min((1 - smin * B / f) / vp, (smax * B / f - 1) / v);
        z.cmin[r] = cmin;
        z.cmax[r] = cmax;
        z.e1[r] = -cmin - Mmin[r] / f;
        z.e2[r] = cmax - Mmax[r] / f;
    }
}

}  // namespace brantel::beam
