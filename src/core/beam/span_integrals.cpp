#include "beam/span_integrals.hpp"

#include <algorithm>

#include "beam/trapezoid.hpp"

namespace brantel::beam {

namespace {

double weighted(Weight w, double x, double y, double x1, double x2) {
    switch (w) {
        case Weight::T:
            return y * (x - x1) / (x2 - x1);
        case Weight::A:
            return y * sq((x2 - x) / (x2 - x1));
        case Weight::B:
            return y * ((x2 - x) / (x2 - x1)) * ((x - x1) / (x2 - x1));
        case Weight::C:
            return y * sq((x - x1) / (x2 - x1));
    }
    return 0.0;
}

}  // namespace

double span_integral(Weight w, const Column& X, const Column& Y, double x1, double x2) {
    const double lo = std::min(x1, x2), hi = std::max(x1, x2);
    const std::size_t n = std::min(X.size(), Y.size());
    Column xint, yint;
    for (std::size_t r = 0; r < n; ++r) {
        const double x = X[r];
        if (!(x >= lo && x <= hi)) continue;
        // A span of zero length leaves the relative position undefined at its only abscissa.
        if (x1 == x2) throw ZeroLengthSpan(x1);
        xint.push_back(x);
        yint.push_back(weighted(w, x, Y[r], x1, x2));
    }
    return trapezoid(xint, yint);
}

}  // namespace brantel::beam
