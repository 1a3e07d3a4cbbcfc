// A law list reduced to numbers: the family and its parameters, so that the section analysis
// can evaluate a whole law without going back to the interpreter.
#pragma once

#include <array>
#include <exception>
#include <span>

namespace brantel::laws {

enum class Family { ParaboleRect, Sargin, ElastoPlastique, Lin, Elasto2 };

// Thrown by the double evaluation wherever the interpreter would raise (division by zero, the
// domain error of log, a power that overflows or has no real value) or where a non-finite
// operand leaves the bits to the interpreter's special cases. The caller then evaluates through
// the interpreter, which raises (or answers) as the law itself does.
struct Fault : std::exception {
    const char* what() const noexcept override { return "law evaluation left to the interpreter"; }
};

// The strains where a law changes branch: two at most.
struct Kinks {
    std::array<double, 2> at{};
    int count = 0;
    std::span<const double> view() const { return {at.data(), static_cast<std::size_t>(count)}; }
};

struct Law {
    Family family;
    // Builder parameters in builder order: (fc, ec, n) | (fc, ec, k) | (fy, E, -) | (E, -, -) |
    // (fymax, fymin, E); for Elasto2 fymin is already resolved (None -> -fymax).
    std::array<double, 3> p{};
    double eps0 = 0.0;  // strain offset of loiEP (0 for the other families)

    // order 0 = stress, 1..3 = the successive primitives, at the caller's strain eps (the offset
    // is subtracted here). The same bits as the law-list element gives for a float eps and these
    // parameters; the concrete laws' integer 0 in tension comes back as 0.0. Throws Fault.
    double value(int order, double eps) const;
    // Strains, in the caller's eps (offset included), where the law changes branch; sorted.
    Kinks kinks() const;
};

}  // namespace brantel::laws
