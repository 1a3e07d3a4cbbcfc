// Which build of the zone's row formulas runs: the fastest one the processor can run, chosen once.
#include <iterator>

#include "beam/zone_kernels.hpp"

namespace brantel::beam {

namespace {

struct Build {
    const char* name;
    const ZoneKernels* kernels;
    bool (*runs_here)();
};

bool anywhere() { return true; }

#ifdef BRANTEL_ZONE_AVX2
bool with_avx2_fma() {
    __builtin_cpu_init();  // idempotent; needed should this run before libgcc's own constructor
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#endif

// Fastest first.
constexpr Build builds[] = {
#ifdef BRANTEL_ZONE_AVX2
    {"avx2_fma", &avx2_fma::kernels, with_avx2_fma},
#endif
    {"generic", &generic::kernels, anywhere},
};

const Build*& current() {
    static const Build* chosen = [] {
        for (const Build& b : builds)
            if (b.runs_here()) return &b;
        return &builds[std::size(builds) - 1];
    }();
    return chosen;
}

}  // namespace

const char* zone_kernels() { return current()->name; }

bool use_zone_kernels(std::string_view name) {
    for (const Build& b : builds)
        if (b.name == name && b.runs_here()) {
            current() = &b;
            return true;
        }
    return false;
}

Opening opening_condition(const Sections& s, ColumnView Mmin, ColumnView Mmax, double smin, double smax) {
    return current()->kernels->opening_condition(s, Mmin, Mmax, smin, smax);
}

void tendon_zone(const Sections& s, ColumnView Mmin, ColumnView Mmax, ColumnView F, double smin, double smax,
                 const Zone& z) {
    current()->kernels->tendon_zone(s, Mmin, Mmax, F, smin, smax, z);
}

}  // namespace brantel::beam
