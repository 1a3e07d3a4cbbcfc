// Weibull probability density of the mean wind speed U, scale A and shape k.
#pragma once

namespace brantel::fatigue {

template <class T, class M>
struct Weibull {
    T A, k;
    M math;

    T p(const T& U) const { return (k / A) * pow(U / A, k - 1) * math.exp(-pow(U / A, k)); }
};

}  // namespace brantel::fatigue
