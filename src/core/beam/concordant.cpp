#include "beam/concordant.hpp"

#include "beam/span_integrals.hpp"

namespace brantel::beam {

ConcordanceSystem concordance_system(const Column& XX, const Column& F, const Column& e1, const Column& e2,
                                     const Column& I, const Column& supports, double b0, double bn) {
    const std::size_t N = supports.size();
    const std::size_t rows = XX.size();
    Column Y(rows), Z(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        Y[r] = F[r] * (e2[r] - e1[r]) / I[r];
        Z[r] = F[r] * e2[r] / I[r];
    }
    ConcordanceSystem s;
    s.n = N - 2;
    s.A.assign(s.n * s.n, 0.0);
    s.B.assign(s.n, 0.0);
    auto A = [&](std::size_t r, std::size_t c) -> double& { return s.A[r * s.n + c]; };
    for (std::size_t k = 1; k < N; ++k) {
        const double x1 = supports[k - 1], x2 = supports[k];
        const std::size_t i = k - 1;
        if (k < N - 1) {
            A(i, i) = span_integral(Weight::C, XX, Y, x1, x2);
            s.B[i] = span_integral(Weight::T, XX, Z, x1, x2);
            if (k > 1) {
                // The system is symmetric: one coupling integral fills both off-diagonal places.
                const double coupling = span_integral(Weight::B, XX, Y, x1, x2);
                A(i, i - 1) = coupling;
                A(i - 1, i - 1) += span_integral(Weight::A, XX, Y, x1, x2);
                A(i - 1, i) = coupling;
                s.B[i - 1] += span_integral(Weight::T, XX, Z, x2, x1);
            }
            if (k == 1) s.B[i] -= span_integral(Weight::B, XX, Y, x1, x2) * b0;
        }
        if (k == N - 1) {
            A(i - 1, i - 1) += span_integral(Weight::A, XX, Y, x1, x2);
            s.B[i - 1] -= span_integral(Weight::B, XX, Y, x1, x2) * bn;
            s.B[i - 1] += span_integral(Weight::T, XX, Z, x2, x1);
        }
    }
    return s;
}

Column concordant_line(const Column& e1, const Column& e2, const Column& Beta) {
    Column c(e1.size());
    for (std::size_t r = 0; r < c.size(); ++r) c[r] = e1[r] * Beta[r] + (1 - Beta[r]) * e2[r];
    return c;
}

std::vector<double> concordance_residuals(const Column& XX, const Column& Concordant, const Column& F,
                                          const Column& I, const Column& supports) {
    Column Y(XX.size());
    for (std::size_t r = 0; r < Y.size(); ++r) Y[r] = Concordant[r] * F[r] / I[r];
    std::vector<double> res;
    for (std::size_t k = 2; k < supports.size(); ++k)
        res.push_back(J(XX, Y, supports[k - 2], supports[k - 1], supports[k]));
    return res;
}

Column depth_shift(const Column& v, const Column& d, const Column& Concordant, double offset) {
    Column s(v.size());
    for (std::size_t r = 0; r < s.size(); ++r) s[r] = v[r] - d[r] - Concordant[r] - offset;
    return s;
}

Column tendon_from_top(const Column& Concordant, const Column& Decal, const Column& v) {
    Column c(v.size());
    for (std::size_t r = 0; r < c.size(); ++r) c[r] = Concordant[r] + Decal[r] - v[r];
    return c;
}

}  // namespace brantel::beam
