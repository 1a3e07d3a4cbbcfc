#include "beam/zone.hpp"

namespace brantel::beam {

Opening opening_condition(const Sections& s, const Column& Mmin, const Column& Mmax, double smin,
                          double smax) {
    Opening o;
    for (std::size_t r = 0; r < Mmin.size(); ++r) {
        const double B = s.B[r], I = s.I[r], v = s.v[r], vp = s.vp[r];
        const double i = root(I / B);
        const double k = v * vp / (sq(i) * (v + vp));
        o.F1 = builtin_max(o.F1, k * ((Mmax[r] - Mmin[r]) + smin * B * sq(i) * (1 / v + 1 / vp)));
        o.Fmax = builtin_min(o.Fmax, k * (-Mmax[r] + Mmin[r] + smax * B * sq(i) * (1 / v + 1 / vp)));
        o.dsigmin = builtin_max(o.dsigmin, (Mmax[r] - Mmin[r]) * builtin_max(v, vp) / (sq(i) * B));
    }
    return o;
}

Zone tendon_zone(const Sections& s, const Column& Mmin, const Column& Mmax, const Column& F, double smin,
                 double smax) {
    const std::size_t n = Mmin.size();
    Zone z{Column(n), Column(n), Column(n), Column(n)};
    for (std::size_t r = 0; r < n; ++r) {
        const double B = s.B[r], v = s.v[r], vp = s.vp[r], f = F[r];
        const double i = root(s.I[r] / B);
        const double cmin = -sq(i) * builtin_max((smin * B / f - 1) / v, (1 - smax * B / f) / vp);
        const double cmax = sq(i) * builtin_min((1 - smin * B / f) / vp, (smax * B / f - 1) / v);
        z.cmin[r] = cmin;
        z.cmax[r] = cmax;
        z.e1[r] = -cmin - Mmin[r] / f;
        z.e2[r] = cmax - Mmax[r] / f;
    }
    return z;
}

}  // namespace brantel::beam
