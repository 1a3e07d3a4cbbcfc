#include "linalg/envelope.hpp"

namespace brantel::linalg {

// The inner loops run on 256-bit vectors where the processor has AVX2: the same operations in the
// same order (no fused multiply-adds anywhere in the build), so the same bits on every processor.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
#define BRANTEL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BRANTEL_VECTOR_CLONES
#endif

namespace {

// Eight running sums, added in a fixed order: the same bits on every run, and chains of additions
// short enough to keep the adder busy.
inline double dot(const double* a, const double* b, int m) {
    double s[8] = {};
    int k = 0;
    for (; k + 8 <= m; k += 8)
        for (int t = 0; t < 8; ++t) s[t] += a[k + t] * b[k + t];
    for (; k < m; ++k) s[0] += a[k] * b[k];
    return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

}  // namespace

// Row by row: g_ij = a_ij − Σ_k g_ik·L_jk over the columns both rows hold, then L_ik = g_ik / d_k
// and d_i = a_ii − Σ_k g_ik·L_ik.
BRANTEL_VECTOR_CLONES bool EnvelopeLDL::factor_rows() {
    const int n = static_cast<int>(d_.size());
    for (int i = 0; i < n; ++i) {
        double* g = row(i);
        const int fi = first_[i];
        for (int j = fi; j < i; ++j) {
            const int from = std::max(fi, first_[j]);
            g[j - fi] -= dot(g + (from - fi), row(j) + (from - first_[j]), j - from);
        }
        double di = d_[i];
        for (int k = fi; k < i; ++k) {
            const double l = g[k - fi] / d_[k];
            di -= g[k - fi] * l;
            g[k - fi] = l;
        }
        if (!(d_[i] > 0 && di > kClearPivot * d_[i]) || !std::isfinite(di)) return false;
        d_[i] = di;
    }
    return true;
}

BRANTEL_VECTOR_CLONES std::vector<double> EnvelopeLDL::solve(const std::vector<double>& b) const {
    const int n = static_cast<int>(d_.size());
    std::vector<double> y(n), x(n);
    for (int i = 0; i < n; ++i) y[i] = b[perm_[i]];
    for (int i = 0; i < n; ++i) y[i] -= dot(row(i), y.data() + first_[i], i - first_[i]);
    for (int i = 0; i < n; ++i) y[i] /= d_[i];
    for (int i = n - 1; i >= 0; --i) {
        const double* l = row(i);
        for (int k = first_[i]; k < i; ++k) y[k] -= l[k - first_[i]] * y[i];
    }
    for (int i = 0; i < n; ++i) x[perm_[i]] = y[i];
    return x;
}

}  // namespace brantel::linalg
