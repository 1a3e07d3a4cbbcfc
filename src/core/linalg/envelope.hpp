// Symmetric positive definite systems factorised as L·D·Lᵀ inside their envelope, after a
// reverse Cuthill–McKee ordering.
//
// A frame's stiffness on its free DOFs is banded once its nodes are numbered level by level
// from one end: each row of L then only fills between its first stored entry and the diagonal,
// so the factor needs no symbolic analysis and no pivoting. Row i of L is held contiguously,
// columns first[i] … i − 1. Without pivoting the factorisation is only sound on a positive
// definite matrix: a pivot that is not positive ends it, and the caller turns to a pivoting
// factorisation instead.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "linalg/triplets.hpp"

namespace brantel::linalg {

// The nodes of a symmetric pattern in reverse Cuthill–McKee order: each connected part is walked
// breadth first from a node of a last level (a pseudo-peripheral node), neighbours by increasing
// degree, and the whole order reversed.
inline std::vector<int> rcm_order(const Columns& A) {
    const int n = static_cast<int>(A.ptr.size()) - 1;
    const auto degree = [&](int j) { return A.ptr[j + 1] - A.ptr[j]; };
    std::vector<int> order, level(n, -1);
    order.reserve(n);
    // Breadth first from root over the unplaced nodes; appends to `out`, returns the last level's
    // first index in it. `mark` holds the level of each node reached.
    const auto walk = [&](int root, std::vector<int>& out, std::vector<int>& mark) {
        const std::size_t begin = out.size();
        out.push_back(root);
        mark[root] = 0;
        std::size_t last_level = begin;
        std::vector<int> next;
        for (std::size_t h = begin; h < out.size(); ++h) {
            const int j = out[h];
            if (mark[j] != mark[out[last_level]]) last_level = h;
            next.clear();
            for (int k = A.ptr[j]; k < A.ptr[j + 1]; ++k)
                if (mark[A.row[k]] < 0) {
                    mark[A.row[k]] = mark[j] + 1;
                    next.push_back(A.row[k]);
                }
            std::stable_sort(next.begin(), next.end(), [&](int a, int b) { return degree(a) < degree(b); });
            out.insert(out.end(), next.begin(), next.end());
        }
        return last_level;
    };
    std::vector<int> trial, trial_mark(n, -1);
    for (int start = 0; start < n; ++start) {
        if (level[start] >= 0) continue;
        // The root: from `start`, the least connected node of the last level, while that deepens.
        int root = start, depth = -1;
        for (;;) {
            trial.clear();
            const std::size_t last = walk(root, trial, trial_mark);
            const int reached = trial_mark[trial.back()];
            for (int j : trial) trial_mark[j] = -1;
            if (reached <= depth) break;
            depth = reached;
            root = *std::min_element(trial.begin() + static_cast<std::ptrdiff_t>(last), trial.end(),
                                     [&](int a, int b) { return degree(a) < degree(b); });
        }
        walk(root, order, level);
    }
    std::reverse(order.begin(), order.end());
    return order;
}

class EnvelopeLDL {
  public:
    // The factor of A (both triangles stored, symmetric), or nothing when A is not positive
    // definite to working precision in this order, or when its envelope would exceed max_entries.
    static std::optional<EnvelopeLDL> factor(const Columns& A, std::size_t max_entries) {
        const int n = static_cast<int>(A.ptr.size()) - 1;
        EnvelopeLDL f;
        f.perm_ = rcm_order(A);
        std::vector<int> place(n);
        for (int i = 0; i < n; ++i) place[f.perm_[i]] = i;
        f.first_.resize(n);
        f.start_.assign(n + 1, 0);
        for (int i = 0; i < n; ++i) {
            const int p = f.perm_[i];
            int first = i;
            for (int k = A.ptr[p]; k < A.ptr[p + 1]; ++k) first = std::min(first, place[A.row[k]]);
            f.first_[i] = first;
            f.start_[i + 1] = f.start_[i] + static_cast<std::size_t>(i - first);
        }
        if (f.start_[n] > max_entries) return std::nullopt;
        f.L_.assign(f.start_[n], 0.0);
        f.d_.assign(n, 0.0);
        for (int i = 0; i < n; ++i) {
            const int p = f.perm_[i];
            double* row = f.row(i);
            for (int k = A.ptr[p]; k < A.ptr[p + 1]; ++k) {
                const int j = place[A.row[k]];
                if (j < i) row[j - f.first_[i]] = A.val[k];
                else if (j == i) f.d_[i] = A.val[k];
            }
        }
        // Row by row: g_ij = a_ij − Σ_k g_ik·L_jk over the columns both rows hold, then
        // L_ik = g_ik / d_k and d_i = a_ii − Σ_k g_ik·L_ik.
        for (int i = 0; i < n; ++i) {
            double* g = f.row(i);
            const int fi = f.first_[i];
            for (int j = fi; j < i; ++j) {
                const int from = std::max(fi, f.first_[j]);
                g[j - fi] -= dot(g + (from - fi), f.row(j) + (from - f.first_[j]), j - from);
            }
            double di = f.d_[i];
            for (int k = fi; k < i; ++k) {
                const double l = g[k - fi] / f.d_[k];
                di -= g[k - fi] * l;
                g[k - fi] = l;
            }
            if (!(di > 0) || !std::isfinite(di)) return std::nullopt;
            f.d_[i] = di;
        }
        return f;
    }

    std::vector<double> solve(const std::vector<double>& b) const {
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

  private:
    // Eight running sums, added in a fixed order: the same bits on every run, and chains of
    // additions short enough to keep the adder busy.
    static double dot(const double* a, const double* b, int m) {
        double s[8] = {};
        int k = 0;
        for (; k + 8 <= m; k += 8)
            for (int t = 0; t < 8; ++t) s[t] += a[k + t] * b[k + t];
        for (; k < m; ++k) s[0] += a[k] * b[k];
        return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
    }
    double* row(int i) { return L_.data() + start_[i]; }
    const double* row(int i) const { return L_.data() + start_[i]; }

    std::vector<int> perm_, first_;  // perm_[i]: the node placed i-th
    std::vector<std::size_t> start_;
    std::vector<double> L_, d_;
};

}  // namespace brantel::linalg
