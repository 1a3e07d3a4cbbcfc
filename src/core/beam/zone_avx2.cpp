// The zone's row formulas for processors with AVX2 and FMA. On x86-64 the build system compiles
// this file with -mavx2 -mfma and defines BRANTEL_ZONE_AVX2; elsewhere it is empty.
#ifdef BRANTEL_ZONE_AVX2
#if !defined(__AVX2__) || !defined(__FMA__)
#error "zone_avx2.cpp needs -mavx2 -mfma"
#endif
#define BRANTEL_ZONE_KERNELS avx2_fma
#include "zone.cpp"
#endif
