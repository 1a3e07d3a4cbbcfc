// Probability densities of the stress range DS of a random stress process of standard
// deviation sig: Dirlik's empirical density from the spectral moments, and the narrow-band
// (Rayleigh) density, alone (Bendat) or times the Wirsching-Light factor (Holmes).
// Formulas over any number type T, evaluated in the order of their parentheses; a left
// operand that could raise or calls `math` is formed in its own statement, since C++ leaves
// the order of an operator's operands open and the interpreter goes from left to right.
#pragma once
#include <optional>

namespace brantel::fatigue {

// The shape constants of Dirlik's density; m3 takes no part.
template <class T>
struct DirlikShape {
    T D1, D2, D3, Q, R;

    static DirlikShape make(const T& m0, const T& m1, const T& m2, const T& m4) {
        const T gam = m2 / pow(m0 * m4, 0.5);
        const T mean_ratio = m1 / m0;
        const T xm = mean_ratio * pow(m2 / m4, 0.5);
        const T D1_top = 2 * (xm - pow(gam, 2));
        const T D1 = D1_top / (1 + pow(gam, 2));
        const T R_top = gam - xm - pow(D1, 2);
        const T R = R_top / (1 - gam - D1 + pow(D1, 2));
        const T D2_top = 1 - gam - D1 + pow(D1, 2);
        const T D2 = D2_top / (1 - R);
        const T D3 = 1 - D1 - D2;
        const T Q = 1.25 * (gam - D3 - D2 * R) / D1;
        return {D1, D2, D3, Q, R};
    }
};

// Dirlik's density; a sig equal to 0 stands for the process's own, m0^0.5.
template <class T, class M>
struct DirlikDensity {
    DirlikShape<T> shape;
    T m0;
    M math;

    T p(const T& DS, T sig) const {
        if (sig == 0) sig = pow(m0, 0.5);
        const auto& [D1, D2, D3, Q, R] = shape;
        const T Z = DS / (2 * sig);
        const T lead1 = D1 / Q;
        const T term1 = lead1 * math.exp(-Z / Q);
        const T lead2 = (D2 * Z) / pow(R, 2);
        const T square = -pow(Z, 2);
        const T term2 = lead2 * math.exp(square / (2 * pow(R, 2)));
        const T lead3 = D3 * Z;
        const T term3 = lead3 * math.exp(-pow(Z, 2) / 2);
        return (term1 + term2 + term3) / (2 * sig);
    }
};

// lead . exp(-DS^2 / (2 (2 sig)^2)) / (2 sig)^2, lead being DS (Bendat) or lam . DS (Holmes).
template <class T, class M>
T narrow_band(const T& lead, const T& DS, const T& sig, const M& math) {
    const T square = -pow(DS, 2);
    const T scaled = lead * math.exp(square / (2 * pow(2 * sig, 2)));
    return scaled / pow(2 * sig, 2);
}

// The narrow-band density, scaled by the Wirsching-Light factor when one is given.
template <class T, class M>
struct NarrowBandDensity {
    std::optional<T> lam;
    M math;

    T p(const T& DS, const T& sig) const { return narrow_band(lam ? *lam * DS : DS, DS, sig, math); }
};

// Wirsching-Light factor for the S-N exponent m: a + (1 - a)(1 - eps)^b with eps the
// spectral width 1 - m2^2 / (m0 m4) (no square root) and a fixed at 0.893.
template <class T>
T wirsching_light(const T& m0, const T& m2, const T& m4, const T& m) {
    const T square = pow(m2, 2);
    const T eps = 1 - square / (m0 * m4);
    const T a = 0.893;
    const T b = 1.587 * m - 2.323;
    return a + (1 - a) * pow(1 - eps, b);
}

}  // namespace brantel::fatigue
