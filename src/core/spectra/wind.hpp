// Wind turbulence spectra, aerodynamic admittances, the transfer function of a single
// oscillator and the Davenport peak factor.
//
// Each formula is written once over its number type T (plain floats, or the interpreter's
// numbers so that arrays work element by element) and evaluated in the order of its
// parentheses, which fixes the bits of the results. `math` supplies the scalar exp, log and
// the real power of a possibly negative base. C++ leaves the order of the two operands of an
// operator open, so a left operand that could raise, or that calls into `math`, is formed in
// its own statement: the interpreter's numbers then fail, and the module's log and exp are
// called, in the interpreter's left-to-right order.
#pragma once

namespace brantel::spectra {

// The exponents 5/3 and 4/3 as the interpreter evaluates them (the nearest doubles).
inline constexpr double five_thirds = 5.0 / 3.0;
inline constexpr double four_thirds = 4.0 / 3.0;

// Modulus of the transfer function of an oscillator of natural frequency n0, damping xi.
template <class T>
T H(const T& n, const T& n0, const T& xi) {
    const T q = n / n0;
    const T real = pow(1 - pow(q, 2), 2);
    return 1 / pow(real + pow(((2 * xi) * n) / n0, 2), 0.5);
}

// One-sided PSD of the longitudinal turbulence per hertz, Kaimal's form.
template <class T>
T Kaimal(const T& n, const T& sig, const T& Vm, const T& z) {
    const T f = (n * z) / Vm;
    const T numerator = ((pow(sig, 2) * 17) * f) / n;
    return numerator / pow(1 + 33 * f, five_thirds);
}

// Admittance of a plate of area A normal to the flow.
template <class T>
T Adm(const T& n, const T& A, const T& Vm) {
    const T twice_n = 2 * n;
    return 1 / (1 + pow((twice_n * pow(A, 0.5)) / Vm, four_thirds));
}

// Turbulence length scale of EN 1991-1-4 at height z for the roughness length z0: 300 m at
// the reference height 200 m.
template <class T, class M>
T length_scale(const T& z, const T& z0, const M& math) {
    const T ratio = z / 200;
    return 300 * math.real_pow(ratio, 0.67 + 0.05 * math.log(z0));
}

// One-sided PSD of the longitudinal turbulence per hertz, EN 1991-1-4 Annex B.
template <class T, class M>
T EN(const T& n, const T& sig, const T& Vm, const T& z, const T& z0, const M& math) {
    const T L = length_scale(z, z0, math);
    const T f = (n * L) / Vm;
    const T per_hertz = pow(sig, 2) / n;
    const T numerator = per_hertz * (6.8 * f);
    return numerator / pow(1 + 10.2 * f, five_thirds);
}

// Aerodynamic admittance (Rh.Rb)^0.5 of EN 1991-1-4 Annex B for a b x h surface.
template <class T, class M>
T Adm_EN(const T& n, const T& b, const T& h, const T& Vm, const T& z, const T& z0, const M& math) {
    const T L = length_scale(z, z0, math);
    const T f = (n * L) / Vm;
    auto nu = [&](const T& x) { return ((4.6 * x) * f) / L; };
    auto R = [&](const T& x) {
        const T inverse = 1 / x;
        const T decay = 1 - math.exp(-2 * x);
        return inverse - decay / (2 * pow(x, 2));
    };
    const T Rb = R(nu(b));
    const T Rh = R(nu(h));
    return pow(Rb * Rh, 0.5);
}

// Davenport peak factor for the mean up-crossing frequency n0 over the duration T.
template <class T, class M>
T pointe(const T& n0, const T& Tdur, const M& math) {
    const T a = math.real_pow(2 * math.log(n0 * Tdur), 0.5);
    return a + 0.5772 / a;
}

}  // namespace brantel::spectra
