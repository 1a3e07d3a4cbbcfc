#include "beam/concordant.hpp"

#include "beam/span_integrals.hpp"

namespace brantel::beam {

ConcordanceSystem concordance_system(ColumnView XX, ColumnView F, ColumnView e1, ColumnView e2,
                                     ColumnView I, ColumnView supports, double b0, double bn) {
    const std::size_t N = supports.size();
    const std::size_t rows = XX.size();
    Column Y(rows), Z(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        Y[r] = F[r] * (e2[r] - e1[r]) / I[r];
        Z[r] = F[r] * e2[r] / I[r];
    }
    const Abscissae X(XX);
    auto integral = [&X](Weight w, const Column& f, double a, double b) {
        return span_integral(w, X, at_rows(f), a, b);
    };
    ConcordanceSystem s;
    // N must be at least 3, as the last span writes to row N - 3.
    s.n = N - 2;
    s.A.assign(s.n * s.n, 0.0);
    s.B.assign(s.n, 0.0);
    auto A = [&](std::size_t r, std::size_t c) -> double& { return s.A[r * s.n + c]; };
    // Row i belongs to support i + 1, so an inner span feeds two rows. With N = 4, span 1 feeds
    // row 0, span 2 rows 0 and 1, span 3 row 1.
    for (std::size_t k = 1; k < N; ++k) {
        const double x1 = supports[k - 1], x2 = supports[k];
        const std::size_t i = k - 1;
        if (k < N - 1) {
            // Plain assignment works because this span is the first to reach row i; the next span
            // adds its share, so spans must run in order.
            A(i, i) = integral(Weight::C, Y, x1, x2);
            s.B[i] = integral(Weight::T, Z, x1, x2);
            if (k > 1) {
                // The system is symmetric: one coupling integral fills both off-diagonal places.
                const double coupling = integral(Weight::B, Y, x1, x2);
                A(i, i - 1) = coupling;
                A(i - 1, i - 1) += integral(Weight::A, Y, x1, x2);
                A(i - 1, i) = coupling;
                // Swapped ends turn the weight xi into 1 - xi, the falling side of the triangle.
                s.B[i - 1] += integral(Weight::T, Z, x2, x1);
            }
            // The end value b0 is known, so its term moves to the right-hand side, as bn's does
            // below.
            if (k == 1) s.B[i] -= integral(Weight::B, Y, x1, x2) * b0;
        }
        if (k == N - 1) {
            A(i - 1, i - 1) += integral(Weight::A, Y, x1, x2);
            s.B[i - 1] -= integral(Weight::B, Y, x1, x2) * bn;
            s.B[i - 1] += integral(Weight::T, Z, x2, x1);
        }
    }
    return s;
}

Column concordant_line(ColumnView e1, ColumnView e2, ColumnView Beta) {
    Column c(e1.size());
    for (std::size_t r = 0; r < c.size(); ++r) c[r] = e1[r] * Beta[r] + (1 - Beta[r]) * e2[r];
    return c;
}

std::vector<double> concordance_residuals(ColumnView XX, ColumnView Concordant, ColumnView F,
                                          ColumnView I, ColumnView supports) {
    const Abscissae X(XX);
    Column Y(XX.size());
    for (std::size_t r = 0; r < Y.size(); ++r) Y[r] = Concordant[r] * F[r] / I[r];
    std::vector<double> res;
    for (std::size_t k = 2; k < supports.size(); ++k)
        res.push_back(J(X, at_rows(Y), supports[k - 2], supports[k - 1], supports[k]));
    return res;
}

Column depth_shift(ColumnView v, ColumnView d, ColumnView Concordant, double offset) {
    Column s(v.size());
    // With v = 0.6, d = 0.1, Concordant = 0.2 and offset = 0.05 the shift is 0.25, and
    // tendon_from_top then gives -0.15, which is -(d + offset).
    for (std::size_t r = 0; r < s.size(); ++r) s[r] = v[r] - d[r] - Concordant[r] - offset;
    return s;
}

Column tendon_from_top(ColumnView Concordant, ColumnView Decal, ColumnView v) {
    Column c(v.size());
    for (std::size_t r = 0; r < c.size(); ++r) c[r] = Concordant[r] + Decal[r] - v[r];
    return c;
}

}  // namespace brantel::beam
