// Stiffness equations K·X = D·Y with one mixed relation a_i·X_i + b_i·Y_i = c_i per pair.
//
// Each relation is parametrised by a free value XX_i so that it holds identically:
//   X_i = F_i·(b_i·XX_i + a_i·c_i),  Y_i = F_i·(−a_i·XX_i + b_i·c_i),  F_i = 1/(a_i² + b_i²).
// Substituting into K·X = D·Y leaves the n × n system G·XX = H with
//   G = K·F·B + D·F·A   (column j of K scaled by F_j·b_j, of D by F_j·a_j),
//   H = −K·F·A·C + D·F·B·C.
// A, B and F are diagonal, so everything but the solve of G·XX = H is O(n²) (O(nnz) sparse);
// the solve itself belongs to a linear-algebra library, not to this header.
//
// Header-only: the shared binding library reaches it, and it has no state.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

namespace brantel::linalg {

// The diagonal of F = (A·A + B·B)⁻¹; empty optional when some a_i = b_i = 0 (A·A + B·B singular).
inline std::optional<std::vector<double>> mixed_weights(const std::vector<double>& a,
                                                        const std::vector<double>& b) {
    std::vector<double> F(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = a[i] * a[i] + b[i] * b[i];
        if (d == 0.0) return std::nullopt;
        F[i] = 1.0 / d;
    }
    return F;
}

// Column weights of G: G = K·diag(kw) + D·diag(dw) with kw_j = F_j·b_j and dw_j = F_j·a_j.
struct MixedColumns {
    std::vector<double> kw, dw;
};
inline MixedColumns mixed_columns(const std::vector<double>& F, const std::vector<double>& a,
                                  const std::vector<double>& b) {
    MixedColumns w{std::vector<double>(F.size()), std::vector<double>(F.size())};
    for (std::size_t j = 0; j < F.size(); ++j) {
        w.kw[j] = F[j] * b[j];
        w.dw[j] = F[j] * a[j];
    }
    return w;
}

// The two columns that H combines: H = −K·xa + D·xb with xa = F·A·C and xb = F·B·C.
struct MixedLoads {
    std::vector<double> xa, xb;
};
inline MixedLoads mixed_loads(const std::vector<double>& F, const std::vector<double>& a,
                              const std::vector<double>& b, const std::vector<double>& c) {
    MixedLoads l{std::vector<double>(F.size()), std::vector<double>(F.size())};
    for (std::size_t j = 0; j < F.size(); ++j) {
        l.xa[j] = F[j] * a[j] * c[j];
        l.xb[j] = F[j] * b[j] * c[j];
    }
    return l;
}

// Dense row-major G and H from dense row-major K and D (n × n each).
inline void mixed_dense_system(std::size_t n, const double* K, const double* D, const MixedColumns& w,
                               const MixedLoads& l, double* G, double* H) {
    for (std::size_t i = 0; i < n; ++i) {
        const double* Ki = K + i * n;
        const double* Di = D + i * n;
        double* Gi = G + i * n;
        double h = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            Gi[j] = Ki[j] * w.kw[j] + Di[j] * w.dw[j];
            h += -Ki[j] * l.xa[j] + Di[j] * l.xb[j];
        }
        H[i] = h;
    }
}

// X and Y from the solved parameters XX.
inline void mixed_back(const std::vector<double>& F, const std::vector<double>& a,
                       const std::vector<double>& b, const std::vector<double>& c, const double* XX,
                       double* X, double* Y) {
    for (std::size_t i = 0; i < F.size(); ++i) {
        X[i] = F[i] * b[i] * XX[i] + F[i] * a[i] * c[i];
        Y[i] = -F[i] * a[i] * XX[i] + F[i] * b[i] * c[i];
    }
}

}  // namespace brantel::linalg
