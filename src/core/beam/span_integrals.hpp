// Trapezoid integrals of a tabulated function over one span against the weights of a unit
// end moment: xi, (1 - xi)^2, xi (1 - xi), xi^2, with xi = (x - x1) / (x2 - x1).
#pragma once
#include <algorithm>

#include "beam/column.hpp"
#include "beam/trapezoid.hpp"

namespace brantel::beam {

enum class Weight { T, A, B, C };

inline double weighted(Weight w, double x, double y, double x1, double x2) {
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

// Integral over the rows whose x lies between x1 and x2 (both included, either order), in the
// order of X, of the values y(r): the function is read at those rows only.
template <class Y>
double span_integral(Weight w, const Abscissae& X, Y&& y, double x1, double x2) {
    Column terms;
    double x_before = 0, y_before = 0;
    bool first = true;
    X.for_each(std::min(x1, x2), std::max(x1, x2), [&](std::size_t r) {
        // A span of zero length leaves the relative position undefined at its only abscissa.
        if (x1 == x2) throw ZeroLengthSpan(x1);
        const double x = X[r], v = weighted(w, x, y(r), x1, x2);
        if (!first) terms.push_back(trapezoid_term(x_before, x, y_before, v));
        first = false;
        x_before = x;
        y_before = v;
    });
    return array_sum(terms.data(), terms.size());
}

// The same over tabulated X and Y, pairs formed up to the shorter of the two.
double span_integral(Weight w, ColumnView X, ColumnView Y, double x1, double x2);

// J: y against the unit triangle 0 at x1 and x3, 1 at the support x2.
template <class Y>
double J(const Abscissae& X, Y&& y, double x1, double x2, double x3) {
    return span_integral(Weight::T, X, y, x1, x2) + span_integral(Weight::T, X, y, x3, x2);
}
double J(ColumnView X, ColumnView Y, double x1, double x2, double x3);

}  // namespace brantel::beam
