// Weibull probability density of the mean wind speed U, scale A and shape k.
#pragma once

namespace brantel::fatigue {

template <class T, class M>
struct Weibull {
    T A, k;
    M math;

    // Each left operand first: the interpreter raises, and calls exp, in that order.
    T p(const T& U) const {
        const T ratio = k / A;
        const T density = ratio * pow(U / A, k - 1);
        return density * math.exp(-pow(U / A, k));
    }
};

}  // namespace brantel::fatigue
