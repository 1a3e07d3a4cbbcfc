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

// A pivot at most this share of its original diagonal ends the factorisation: without pivoting,
// the factor's error along the softest mode of a valid but ill-conditioned system outgrows what a
// pivoting factorisation leaves (2e-4 against 7e-6 of the mode for a 1 cm member at the tip of a
// 100 m one), and whether the system is singular is told by that error (linalg/singular.hpp).
inline constexpr double kClearPivot = 1e-8;

class EnvelopeLDL {
  public:
    // The factor of A (both triangles stored, symmetric), or nothing when a pivot in this order is
    // not clearly positive, or when its envelope would exceed max_entries. Rounding may leave a
    // singular A positive definite: whether it is singular is linalg/singular.hpp's to say.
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
        f.a_ = f.d_;
        if (!f.factor_rows()) return std::nullopt;
        return f;
    }

    std::vector<double> solve(const std::vector<double>& b) const;

    // Each pivot's ratio to its original diagonal, in A's own order of rows: what was added up to
    // form it, every term being positive (linalg/singular.hpp).
    std::vector<long double> shares() const {
        std::vector<long double> s(d_.size());
        for (std::size_t i = 0; i < d_.size(); ++i)
            s[perm_[i]] = static_cast<long double>(d_[i]) / static_cast<long double>(a_[i]);
        return s;
    }

    // The mode of the pivot of row k of A: Lᵀ·z = e_k in the factor's order (z_k = 1, nothing
    // past it), which L·D·Lᵀ turns into d_k·L·e_k alone; in A's own order.
    std::vector<double> mode(std::size_t k) const {
        const std::size_t n = d_.size();
        std::vector<int> place(n);
        for (std::size_t i = 0; i < n; ++i) place[perm_[i]] = static_cast<int>(i);
        const int last = place[k];
        std::vector<double> y(n, 0.0), z(n);
        y[last] = 1.0;
        for (int i = last; i >= 0; --i) {
            if (y[i] == 0.0) continue;
            const double* l = row(i);
            for (int j = first_[i]; j < i; ++j) y[j] -= l[j - first_[i]] * y[i];
        }
        for (std::size_t i = 0; i < n; ++i) z[perm_[i]] = y[i];
        return z;
    }

  private:
    // The numeric factorisation of the rows filled from A in place; false at a pivot that is not
    // finite and above kClearPivot of its original diagonal.
    bool factor_rows();
    double* row(int i) { return L_.data() + start_[i]; }
    const double* row(int i) const { return L_.data() + start_[i]; }

    std::vector<int> perm_, first_;  // perm_[i]: the node placed i-th
    std::vector<std::size_t> start_;
    std::vector<double> L_, d_, a_;  // a_: the original diagonal, in the factor's order
};

}  // namespace brantel::linalg
