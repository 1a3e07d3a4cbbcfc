// Elastic catenary: a cable of weight q per unit of unstressed length and axial stiffness ES,
// hanging from its low anchor A with reactions H0 (horizontal) and V0 (vertical) there.
// s is the unstressed abscissa from A. Each formula is a template over the number type: double,
// or the interpreter's arithmetic in the binding, with the operations in the order written.
#pragma once
#include <cmath>

namespace brantel::cable {

using std::pow;

// Tension at s: (H0² + (V0 + q·s)²)^0.5.
template <class T>
T tension(const T& s0, const T& H0, const T& V0, const T& q) {
    return pow(pow(H0, 2) + pow(V0 + q * s0, 2), 0.5);
}

// dX/ds and dY/ds, with T = tension(s): Hooke's law on the unstressed length stretches ds by
// T/ES, and the cable's direction is that of the tension.
template <class T>
T dx(const T& H0, const T& Ts, const T& ES) {
    return H0 / Ts * (Ts / ES + 1);
}
template <class T>
T dy(const T& s, const T& V0, const T& q, const T& Ts, const T& ES) {
    return (V0 + q * s) / Ts * (Ts / ES + 1);
}

// The chord from A to the other anchor.
template <class T>
T chord(const T& x, const T& y) {
    return pow(pow(x, 2) + pow(y, 2), 0.5);
}

// First guesses of the root finders: for [H0, V0] the axial force of the cable stretched to its
// chord, |Linit/L0 − 1|·ES, and its whole weight; for [L0, H0, V0] the chord and the tension F0
// along it.
template <class T>
T guess_H0(const T& L0, const T& Linit, const T& ES) {
    return ES * pow(pow(Linit / L0 - 1, 2), 0.5);
}
template <class T>
T guess_along_chord(const T& F0, const T& d, const T& Linit) {
    return F0 * d / Linit;
}

}  // namespace brantel::cable
