// Probability densities of the stress range DS of a random stress process of standard
// deviation sig: Dirlik's empirical density from the spectral moments, and the narrow-band
// (Rayleigh) density, alone (Bendat) or times the Wirsching-Light factor (Holmes).
// Formulas over any number type T, evaluated in the order of their parentheses.
#pragma once
#include <optional>

namespace brantel::fatigue {

// The shape constants of Dirlik's density; m3 takes no part.
template <class T>
struct DirlikShape {
    T D1, D2, D3, Q, R;

    static DirlikShape make(const T& m0, const T& m1, const T& m2, const T& m4) {
        const T gam = m2 / pow(m0 * m4, 0.5);
        const T xm = (m1 / m0) * pow(m2 / m4, 0.5);
        const T D1 = 2 * (xm - pow(gam, 2)) / (1 + pow(gam, 2));
        const T R = (gam - xm - pow(D1, 2)) / (1 - gam - D1 + pow(D1, 2));
        const T D2 = (1 - gam - D1 + pow(D1, 2)) / (1 - R);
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
        return ((D1 / Q) * math.exp(-Z / Q) + ((D2 * Z) / pow(R, 2)) * math.exp(-pow(Z, 2) / (2 * pow(R, 2))) +
                (D3 * Z) * math.exp(-pow(Z, 2) / 2)) /
               (2 * sig);
    }
};

// lead . exp(-DS^2 / (2 (2 sig)^2)) / (2 sig)^2, lead being DS (Bendat) or lam . DS (Holmes).
template <class T, class M>
T narrow_band(const T& lead, const T& DS, const T& sig, const M& math) {
    return (lead * math.exp(-pow(DS, 2) / (2 * pow(2 * sig, 2)))) / pow(2 * sig, 2);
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
    const T eps = 1 - pow(m2, 2) / (m0 * m4);
    const T a = 0.893;
    const T b = 1.587 * m - 2.323;
    return a + (1 - a) * pow(1 - eps, b);
}

}  // namespace brantel::fatigue
