// Trapezoid integrals of a tabulated function over one span against the weights of a unit
// end moment: xi, (1 - xi)^2, xi (1 - xi), xi^2, with xi = (x - x1) / (x2 - x1).
#pragma once
#include <algorithm>

#include "beam/column.hpp"
#include "beam/trapezoid.hpp"

namespace brantel::beam {

enum class Weight { T, A, B, C };

template <Weight w>
inline double weighted(double x, double y, double x1, double x2) {
    if constexpr (w == Weight::T) return y * (x - x1) / (x2 - x1);
    if constexpr (w == Weight::A) return y * sq((x2 - x) / (x2 - x1));
    if constexpr (w == Weight::B) return y * ((x2 - x) / (x2 - x1)) * ((x - x1) / (x2 - x1));
    if constexpr (w == Weight::C) return y * sq((x - x1) / (x2 - x1));
}

// A tabulated function as the integrals read it: its value at a row.
inline auto at_rows(ColumnView values) {
    return [values](std::size_t r) { return values[r]; };
}

// Integral over the rows whose x lies between x1 and x2 (both included, either order), in the
// order of X, of the values y(r): the function is read at those rows only. On ascending
// abscissae the rows are one run, and the weighted values and the terms are plain loops over it.
template <Weight w, class Y>
double span_integral(const Abscissae& X, Y&& y, double x1, double x2) {
    const double lo = std::min(x1, x2), hi = std::max(x1, x2);
    Column xs, values;
    const double* x;
    std::size_t m;
    if (const auto run = X.run_of(lo, hi)) {
        x = X.data() + run->first;
        m = run->second - run->first;
        values.resize(m);
        for (std::size_t j = 0; j < m; ++j) values[j] = weighted<w>(x[j], y(run->first + j), x1, x2);
    } else {
        X.for_each(lo, hi, [&](std::size_t r) {
            xs.push_back(X[r]);
            values.push_back(weighted<w>(X[r], y(r), x1, x2));
        });
        x = xs.data();
        m = xs.size();
    }
    // A span of zero length leaves the relative position undefined at its only abscissa.
    if (m > 0 && x1 == x2) throw ZeroLengthSpan(x1);
    if (m < 2) return 0.0;
    Column terms(m - 1);
    for (std::size_t j = 0; j + 1 < m; ++j)
        terms[j] = trapezoid_term(x[j], x[j + 1], values[j], values[j + 1]);
    return array_sum(terms.data(), terms.size());
}

template <class Y>
double span_integral(Weight w, const Abscissae& X, Y&& y, double x1, double x2) {
    switch (w) {
        case Weight::T:
            return span_integral<Weight::T>(X, y, x1, x2);
        case Weight::A:
            return span_integral<Weight::A>(X, y, x1, x2);
        case Weight::B:
            return span_integral<Weight::B>(X, y, x1, x2);
        case Weight::C:
            return span_integral<Weight::C>(X, y, x1, x2);
    }
    return 0.0;
}

// The same over tabulated X and Y, pairs formed up to the shorter of the two.
double span_integral(Weight w, ColumnView X, ColumnView Y, double x1, double x2);

// J: y against the unit triangle 0 at x1 and x3, 1 at the support x2.
template <class Y>
double J(const Abscissae& X, Y&& y, double x1, double x2, double x3) {
    return span_integral<Weight::T>(X, y, x1, x2) + span_integral<Weight::T>(X, y, x3, x2);
}
double J(ColumnView X, ColumnView Y, double x1, double x2, double x3);

}  // namespace brantel::beam
