// The builds of the zone's row formulas (zone.cpp): compiled for any processor, and on x86-64
// once more for processors with AVX2 and FMA (zone_avx2.cpp), where four rows go at a time and
// the product's rounding error takes one instruction. zone_dispatch.cpp picks one at run time.
#pragma once
#include "beam/zone.hpp"

namespace brantel::beam {

struct ZoneKernels {
    Opening (*opening_condition)(const Sections&, ColumnView, ColumnView, double, double);
    void (*tendon_zone)(const Sections&, ColumnView, ColumnView, ColumnView, double, double, const Zone&);
};

namespace generic {
extern const ZoneKernels kernels;
}
namespace avx2_fma {
extern const ZoneKernels kernels;  // defined where the build system defines BRANTEL_ZONE_AVX2
}

}  // namespace brantel::beam
