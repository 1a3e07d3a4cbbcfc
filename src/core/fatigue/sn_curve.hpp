// S-N (Woehler) curve of a detail category: a slope m1 down to the knee DSD, a slope m2 down
// to the cut-off DSL, no failure below it.
#pragma once
#include <optional>

namespace brantel::fatigue {

template <class T>
struct SNCurve {
    T m1, m2;
    T C1;   // constant of the first slope, Nc.DSC^m1
    T DSD;  // knee: constant-amplitude fatigue limit
    T C2;   // constant of the second slope
    T DSL;  // cut-off

    // Derived from the category as given (cycle counts Nc, Nd, Nl).
    static SNCurve make(const T& m1, const T& m2, const T& DSC, const T& Nc, const T& Nd, const T& Nl) {
        // Each base before its exponent: with C1 and m1 both zero, say, the interpreter's
        // ZeroDivisionError is the base's.
        const T C1 = Nc * pow(DSC, m1);
        const T knee_base = Nd / C1;
        const T DSD = pow(knee_base, -1 / m1);
        const T C2 = Nd * pow(DSD, m2);
        const T cut_off_base = C2 / Nl;
        const T DSL = pow(cut_off_base, 1 / m2);
        return {m1, m2, C1, DSD, C2, DSL};
    }

    // Cycles to failure at the stress range DS; empty at or below the cut-off.
    std::optional<T> cycles(const T& DS) const {
        if (DS > DSD) return C1 * pow(DS, -m1);
        if (DS > DSL) return C2 * pow(DS, -m2);
        return std::nullopt;
    }
};

}  // namespace brantel::fatigue
