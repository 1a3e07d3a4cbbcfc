/*
 * Row-by-row arithmetic on columns: each result is as long as the first argument, and the other
 * columns must have at least as many rows.
 */
#include "beam/stresses.hpp"

namespace brantel::beam {

Column fibre_stress(ColumnView M, ColumnView F, ColumnView e, ColumnView y, bool bottom,
                    ColumnView I, ColumnView B) {
    Column s(M.size());
    for (std::size_t r = 0; r < s.size(); ++r) {
        const double yr = bottom ? -y[r] : y[r];
        // With M=10, F=2, e=1, y=3, I=6, B=4 the top gives 6 + 0.5 = 6.5, the bottom -5.5.
        s[r] = (M[r] + F[r] * e[r]) * yr / I[r] + F[r] / B[r];
    }
    return s;
}

Column plus(ColumnView a, ColumnView b) {
    Column s(a.size());
    for (std::size_t r = 0; r < s.size(); ++r) s[r] = a[r] + b[r];
    return s;
}

Column minus(ColumnView a, ColumnView b) {
    Column s(a.size());
    for (std::size_t r = 0; r < s.size(); ++r) s[r] = a[r] - b[r];
    return s;
}

Column negate(ColumnView a) {
    Column s(a.size());
    for (std::size_t r = 0; r < s.size(); ++r) s[r] = -a[r];
    return s;
}

}  // namespace brantel::beam
