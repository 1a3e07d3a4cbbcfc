#include "beam/clipping.hpp"

#include <cmath>

namespace brantel::beam {

namespace {

// The table's row-wise max / min of a bound and a value: a missing (NaN) operand is skipped.
double skipna_max(double bound, double value) {
    if (std::isnan(bound)) return value;
    if (std::isnan(value)) return bound;
    return bound >= value ? bound : value;
}
double skipna_min(double bound, double value) {
    if (std::isnan(bound)) return value;
    if (std::isnan(value)) return bound;
    return bound <= value ? bound : value;
}

}  // namespace

ClippedZone clip_zone(ColumnView XX, ColumnView e1, ColumnView e2, ColumnView supports,
                      double d_ecret_ap, double d_ecret_trav) {
    const Abscissae X(XX);
    ClippedZone c{Column(e1.begin(), e1.end()), Column(e2.begin(), e2.end())};
    const std::size_t N = supports.size();
    auto lower = [&](const Rows& rows, double bound) {
        for (std::size_t r : rows) c.e1mod[r] = skipna_max(bound, e1[r]);
    };
    auto upper = [&](const Rows& rows, double bound) {
        for (std::size_t r : rows) c.e2mod[r] = skipna_min(bound, e2[r]);
    };
    double xj = 0;
    for (std::size_t k = 0; k < N; ++k) {
        const double xi = supports[k];
        const Rows span = window(X, xj, xi);
        const Rows first_half = window(X, xj, xi - (xi - xj) / 2);
        const Rows second_half = window(X, xj + (xi - xj) / 2, xi);
        const double val1 = min_over(e2, span);
        const double val2 = max_over(e1, first_half);
        const double val3 = max_over(e1, second_half);
        const bool interior = k > 1 && k + 1 < N;
        const double val =
            interior ? builtin_min(builtin_min(val1, val2), val3) - d_ecret_trav : val1 - d_ecret_trav;
        lower(span, val);
        // Next to an end support the tendon rises at most to just above the centroid. A single
        // span has two end supports and is clipped at both.
        if (k == 1) upper(first_half, 0 + d_ecret_ap);
        if (k == N - 1) upper(second_half, 0 + d_ecret_ap);
        if (k > 1) {
            const Rows left = window(X, xj - 0.5, xi - (xi - xj) / 2);
            upper(left, max_over(e1, left) + d_ecret_ap);
        }
        if (k + 1 < N) {
            const Rows right = window(X, xj + (xi - xj) / 2, xi + 0.5);
            upper(right, max_over(e1, right) + d_ecret_ap);
        }
        xj = xi;
    }
    return c;
}

}  // namespace brantel::beam
