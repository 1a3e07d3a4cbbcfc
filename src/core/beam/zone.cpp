// The row formulas of the zone, compiled once per build (see zone_kernels.hpp). Three macros make
// a build: the namespace that keeps its functions apart, the processor it targets (an attribute of
// these functions alone, never the file's: the copies of the headers' inline functions that the
// file leaves for the linker, which may keep any one copy for every caller in the package, are
// then code for any processor) and whether they take the fused multiply-add.
#include <algorithm>

#include "beam/zone_kernels.hpp"

#ifndef BRANTEL_ZONE_KERNELS
#define BRANTEL_ZONE_KERNELS generic
#define BRANTEL_ZONE_TARGET
#define BRANTEL_ZONE_FUSED pypow_detail::fma_in_build
#endif

namespace brantel::beam::BRANTEL_ZONE_KERNELS {

namespace {

// Rows are taken a block at a time: each formula then runs over a whole block in a loop without
// branches (which the compiler turns into vector instructions), and the block's intermediate
// values stay in the cache.
constexpr std::size_t block = 256;

// i² = ((I/B)^0.5)^2 of the rows [first, first + n): the square roots and products over the
// whole block, then the few rows near a midpoint, where they need not be the interpreter's
// pow, again through it. A NaN marks those rows (a NaN row goes through it as well).
BRANTEL_ZONE_TARGET void radius_squared(const Sections& s, std::size_t first, std::size_t n, double* i2) {
    for (std::size_t r = 0; r < n; ++r) {
        const double q = s.I[first + r] / s.B[first + r];
        const double i = std::sqrt(q);
        const double p = i * i;
        const bool as_pow = root_is_pow<BRANTEL_ZONE_FUSED>(q, i) & square_is_pow<BRANTEL_ZONE_FUSED>(i, p);
        i2[r] = as_pow ? p : std::numeric_limits<double>::quiet_NaN();
    }
    for (std::size_t r = 0; r < n; ++r)
        if (i2[r] != i2[r]) [[unlikely]]
            i2[r] = sq(root(s.I[first + r] / s.B[first + r]));
}

// Flattened: the block's row test and every inline function of the headers are compiled into
// each loop, for the build's processor.
[[gnu::flatten]] BRANTEL_ZONE_TARGET Opening opening_condition(const Sections& s, ColumnView Mmin,
                                                               ColumnView Mmax, double smin, double smax) {
    Opening o;
    double i2[block], f1[block], fmax[block], dsig[block];
    for (std::size_t first = 0; first < Mmin.size(); first += block) {
        const std::size_t n = std::min(block, Mmin.size() - first);
        radius_squared(s, first, n, i2);
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t r = first + j;
            const double B = s.B[r], v = s.v[r], vp = s.vp[r], dM = Mmax[r] - Mmin[r];
            const double k = v * vp / (i2[j] * (v + vp));
            const double inverses = 1 / v + 1 / vp;
            f1[j] = k * (dM + smin * B * i2[j] * inverses);
            fmax[j] = k * (-Mmax[r] + Mmin[r] + smax * B * i2[j] * inverses);
            dsig[j] = dM * builtin_max(v, vp) / (i2[j] * B);
        }
        // The running extremes in row order: which of two equal zeros stays depends on it.
        for (std::size_t j = 0; j < n; ++j) {
            o.F1 = builtin_max(o.F1, f1[j]);
            o.Fmax = builtin_min(o.Fmax, fmax[j]);
            o.dsigmin = builtin_max(o.dsigmin, dsig[j]);
        }
    }
    return o;
}

[[gnu::flatten]] BRANTEL_ZONE_TARGET void tendon_zone(const Sections& s, ColumnView Mmin, ColumnView Mmax,
                                                      ColumnView F, double smin, double smax, const Zone& z) {
    double i2[block];
    for (std::size_t first = 0; first < Mmin.size(); first += block) {
        const std::size_t n = std::min(block, Mmin.size() - first);
        radius_squared(s, first, n, i2);
        // The zone's arrays overlap none of the columns read: without being told, the compiler
        // would have to check each pair of them before it takes two rows at a time.
#pragma GCC ivdep
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t r = first + j;
            const double B = s.B[r], v = s.v[r], vp = s.vp[r], f = F[r];
            // -cmin. For every number, -below has the bits of -i2 times the maximum (rounding to
            // nearest is symmetric); but no NaN has its sign turned before it meets another NaN:
            // which of two NaNs a product or a difference keeps is the compiler's choice, and could
            // differ between the builds.
            const double below = i2[j] * builtin_max((smin * B / f - 1) / v, (1 - smax * B / f) / vp);
            const double cmax = i2[j] * builtin_min((1 - smin * B / f) / vp, (smax * B / f - 1) / v);
            z.cmin[r] = -below;
            z.cmax[r] = cmax;
            z.e1[r] = below - Mmin[r] / f;
            z.e2[r] = cmax - Mmax[r] / f;
        }
    }
}

}  // namespace

extern const ZoneKernels kernels{opening_condition, tendon_zone};

}  // namespace brantel::beam::BRANTEL_ZONE_KERNELS
