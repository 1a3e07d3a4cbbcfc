#include "bem/influence.hpp"

#include <atomic>

#include "bem/kernels.hpp"
#include "parallel/pool.hpp"

namespace brantel::bem {

bool influence_row(const Boundary& b, std::size_t i, double* S, double* D) {
    const DoubleMath m;
    bool ok = true;
    for (std::size_t j = 0; j < b.n; ++j) {
        const auto f = local_frame(b.x1[j], b.y1[j], b.x2[j], b.y2[j], b.xc[i], b.yc[i], m);
        ok = ok && ordinary(f);
        const auto span = arctan_span(f, m);
        const auto H = H_ij(span, m);
        S[j] = b.weight[j] * G_ij(f, span, m);
        // The free terms come as a whole diagonal matrix: every entry gets its sum, and an
        // off-diagonal −0.0 turns into 0.0 as it does there.
        D[j] = b.weight[j] * (H ? *H : 0.0) + (j == i ? b.free[i] : 0.0);
    }
    return ok;
}

namespace {

// Runs row(i) for every row over the pool; true when every row was ordinary.
template <class Row>
bool for_rows(std::size_t n, Row&& row) {
    std::atomic<bool> ok = true;
    parallel::for_each(n, [&](std::size_t i) {
        if (!row(i)) ok = false;
    });
    return ok;
}

}  // namespace

bool assemble(const Boundary& b, double* S, double* D) {
    return for_rows(b.n, [&](std::size_t i) { return influence_row(b, i, S + i * b.n, D + i * b.n); });
}

bool assemble_mixed(const Boundary& b, const linalg::MixedColumns& w, const linalg::MixedLoads& l, double* G,
                    double* H) {
    return for_rows(b.n, [&](std::size_t i) {
        std::vector<double> S(b.n), D(b.n);
        const bool ok = influence_row(b, i, S.data(), D.data());
        // D takes the solver's first slot (K) and S its second (D).
        double* Gi = G + i * b.n;
        double h = 0.0;
        for (std::size_t j = 0; j < b.n; ++j) {
            Gi[j] = D[j] * w.kw[j] + S[j] * w.dw[j];
            h += -D[j] * l.xa[j] + S[j] * l.xb[j];
        }
        H[i] = h;
        return ok;
    });
}

}  // namespace brantel::bem
