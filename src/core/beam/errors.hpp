// Failures of the beam computations, turned into the interpreter's exceptions by the binding.
#pragma once
#include <stdexcept>
#include <string>

namespace brantel::beam {

// The largest or smallest value over a window holding no row ("max() arg is an empty sequence").
struct EmptyWindow : std::runtime_error {
    explicit EmptyWindow(const char* reduction)
        : std::runtime_error(std::string(reduction) + "() arg is an empty sequence") {}
};

// A weight 1/(x2 - x1) met with x1 == x2: a span of zero length has no relative position.
struct ZeroLengthSpan : std::runtime_error {
    explicit ZeroLengthSpan(double x_) : std::runtime_error("span of zero length"), x(x_) {}
    double x;  // the abscissa of both ends
};

// An abscissa beyond the last support of a tendon profile.
struct BeyondLastSupport : std::runtime_error {
    BeyondLastSupport(double xx_, double last_)
        : std::runtime_error("abscissa beyond the last support"), xx(xx_), last(last_) {}
    double xx, last;
};

}  // namespace brantel::beam
