// The zone's row formulas for processors with AVX2 and FMA. On x86-64 the build system defines
// BRANTEL_ZONE_AVX2 and compiles this file with the generic build's options; elsewhere it is empty.
#ifdef BRANTEL_ZONE_AVX2
#define BRANTEL_ZONE_KERNELS avx2_fma
#define BRANTEL_ZONE_TARGET [[gnu::target("avx2,fma")]]
#define BRANTEL_ZONE_FUSED true
#include "zone.cpp"
#endif
