// Whether a factorised system is singular to working precision: the rule that tells a structure
// free to move as a mechanism from a valid one, from the factorisation alone, whatever the
// right-hand side (none at all included).
//
// The pivots point at the modes. A pivot is what the elimination leaves of an entry once the
// products of the earlier rows and columns are taken from it, u_kk = a_kk − Σ_j l_kj·u_jk (an
// LDLᵀ's d_k likewise); its share is its ratio to what was added up to form it, (|L|·|U|)_kk,
// which for a positive definite A in LDLᵀ is its original diagonal a_kk: the pivot of the
// equilibrated system against its own row and column, unchanged when rows and columns are scaled.
// A rigid-body mode leaves a pivot at rounding noise, but the noise of the whole elimination along
// the mode, not of the pivot's own row: on random frames a mechanism's smallest share ranged up to
// 6e-2 while a valid frame's went down to 4e-10, so no threshold on the shares tells them apart.
// The kModesLooked pivots of smallest share are each followed to their mode z (z_k = 1, nothing
// past k, which the factor turns into u_kk·L·e_k alone) and two questions are asked of it:
//   - does A barely resist it? Its forces A·z against what formed them, |A|·|z|, each row weighed
//     by 1/√r_i (r_i: the row's largest entry):
//         max_i |(A·z)_i| / √r_i  ÷  max_i (|A|·|z|)_i / √r_i  ≤  kSoftMode;
//   - is that the factorisation's rounding rather than the structure? The factor's solve given
//     the forces A·z (formed in extended precision) returns z to within the factorisation's error
//     along z (κ·ε: 7e-6 for a 1 cm member at the tip of a 100 m one), but for a rigid-body mode,
//     whose forces are rounding noise that the solve blows up along the mode, something else:
//         max_j √c_j·|solve(A·z) − z|_j  ÷  max_j √c_j·|z|_j  ≥  kRigidDrift
//     (c_j: the column's largest entry).
// Both make A singular. The first alone cannot tell: a valid frame whose stiffnesses are spread
// over 1e12 (that 1 cm member) resists its softest mode with 3e-13 of the forces it forms, while
// mechanisms of a few hundred DOFs reach 2e-12.
//
// Calibration on random frames (tests/support/random_frames.py, 300 of each kind on each path of
// tests/test_mechanisms.py: 1,200 valid frames and 3,600 mechanisms each time) and on frames of up
// to 9,000 DOFs on a pin, on rollers or free: every mechanism showed on the mode of its smallest
// share, which A resisted with at most 5e-11 of its forces (1.6e-12 below 500 DOFs) and which
// drifted by 1.1e-4 or more (median 0.9); valid frames' softest modes kept at least 6e-11 (3e-13
// for the 1 cm member) and drifted by at most 1e-6 (7e-6 for the 1 cm member). kSoftMode lets
// every rigid-body mode through to the second question; kRigidDrift sits a factor of 4 from each
// side. A wider margin is not to be had in double precision: a valid system whose stiffnesses are
// spread over 1e12 is within 1e4 of rounding.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "linalg/triplets.hpp"

namespace brantel::linalg {

inline constexpr double kSoftMode = 1e-9;
inline constexpr double kRigidDrift = 3e-5;
// How many pivots, the smallest shares first, are looked at along their modes (on every random
// mechanism, the smallest alone showed it).
inline constexpr std::size_t kModesLooked = 2;

// The share of the mode z's forces against what formed them (top of this file). In double: its
// rounding, some units in the last place of what formed them, is far below kSoftMode.
inline double mode_share(const Columns& A, const std::vector<double>& z) {
    const std::size_t n = z.size();
    std::vector<double> force(n, 0.0), formed(n, 0.0), row_max(n, 0.0);
    for (std::size_t j = 0; j < n; ++j)
        for (int t = A.ptr[j]; t < A.ptr[j + 1]; ++t) {
            const double a = A.val[t], term = a * z[j];
            force[A.row[t]] += term;
            formed[A.row[t]] += std::abs(term);
            row_max[A.row[t]] = std::max(row_max[A.row[t]], std::abs(a));
        }
    double top = 0.0, most = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(row_max[i] > 0)) return 0.0;  // a row without any entry
        const double scale = std::sqrt(row_max[i]);
        top = std::max(top, std::abs(force[i]) / scale);
        most = std::max(most, formed[i] / scale);
    }
    return top / most;
}

// How far the factor's solve moves the mode z away from itself when given z's own forces A·z,
// against z, each DOF weighed by √c_j: the factorisation's error along z (top of this file).
template <class Solve>
long double mode_drift(const Columns& A, const std::vector<double>& z, Solve solve) {
    const std::size_t n = z.size();
    std::vector<long double> force(n, 0.0L);
    std::vector<double> scale(n, 0.0);
    for (std::size_t j = 0; j < n; ++j)
        for (int t = A.ptr[j]; t < A.ptr[j + 1]; ++t) {
            force[A.row[t]] += static_cast<long double>(A.val[t]) * z[j];
            scale[j] = std::max(scale[j], std::abs(A.val[t]));
        }
    const std::vector<double> w = solve(std::vector<double>(force.begin(), force.end()));
    long double moved = 0.0L, size = 0.0L;
    for (std::size_t j = 0; j < n; ++j) {
        const long double s = std::sqrt(static_cast<long double>(scale[j]));
        moved = std::max(moved, s * std::abs(static_cast<long double>(w[j]) - z[j]));
        size = std::max(size, s * std::abs(static_cast<long double>(z[j])));
    }
    return moved / size;
}

// A positive definite LDLᵀ without pivoting leaves a mechanism's pivot far nearer its rounding:
// on random frames no mechanism's smallest share rose above 4e-8 there (most stop the envelope
// factor at kClearPivot), while a plain frame's smallest are about 1e-3. Its pivots above this
// share are not looked at, which spares the modes' cost on every ordinary frame.
inline constexpr double kEnvelopeLooked = 1e-5;

// Whether A is singular to working precision, from its factor: f.shares() gives each pivot's
// share, f.mode(k) the mode of pivot k in A's own order, solve(r) the factor's solution of
// A·x = r; pivots whose share is above looked_share are not looked at. A share or a mode that is no
// number (the factor overflowed) counts as singular.
template <class Factor, class Solve>
bool singular(const Columns& A, const Factor& f, Solve solve, double looked_share = 1.0) {
    const std::vector<long double> share = f.shares();
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < share.size(); ++k) {
        if (std::isnan(share[k])) return true;
        if (share[k] <= looked_share) order.push_back(k);
    }
    const std::size_t looked = std::min(order.size(), kModesLooked);
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(looked), order.end(),
                      [&](std::size_t a, std::size_t b) { return share[a] < share[b]; });
    for (std::size_t m = 0; m < looked; ++m) {
        const std::vector<double> z = f.mode(order[m]);
        if (!(mode_share(A, z) > kSoftMode) && !(mode_drift(A, z, solve) < kRigidDrift)) return true;
    }
    return false;
}

// An LU factorisation Pr·A·Pc = L·U held as compressed columns (L's unit diagonal stored or not,
// U's diagonal stored), column c of A being column perm_c[c] of Pr·A·Pc.
struct LUFactor {
    Columns L, U;
    std::vector<int> perm_c;

    // |u_kk| / (|L|·|U|)_kk for every k, the sums in extended precision: a factor whose entries
    // near the top of the range (members of 1e-100 m) does not overflow them.
    std::vector<long double> shares() const {
        const std::size_t n = U.ptr.size() - 1;
        // U by rows, to meet column j of L: U_jk for every k ≥ j.
        std::vector<int> start(n + 1, 0);
        for (int r : U.row) ++start[r + 1];
        for (std::size_t j = 0; j < n; ++j) start[j + 1] += start[j];
        std::vector<int> col(U.row.size());
        std::vector<double> val(U.row.size());
        {
            std::vector<int> next(start.begin(), start.end() - 1);
            for (std::size_t k = 0; k < n; ++k)
                for (int t = U.ptr[k]; t < U.ptr[k + 1]; ++t) {
                    col[next[U.row[t]]] = static_cast<int>(k);
                    val[next[U.row[t]]++] = U.val[t];
                }
        }
        std::vector<long double> added(n, 0.0L), pivot(n, 0.0L), row(n, 0.0L);
        for (std::size_t j = 0; j < n; ++j) {
            for (int t = start[j]; t < start[j + 1]; ++t)
                row[col[t]] = std::abs(static_cast<long double>(val[t]));
            pivot[j] = row[j];
            added[j] += row[j];
            for (int t = L.ptr[j]; t < L.ptr[j + 1]; ++t)
                if (static_cast<std::size_t>(L.row[t]) > j)
                    added[L.row[t]] += std::abs(static_cast<long double>(L.val[t])) * row[L.row[t]];
            for (int t = start[j]; t < start[j + 1]; ++t) row[col[t]] = 0.0L;
        }
        for (std::size_t k = 0; k < n; ++k) pivot[k] /= added[k];
        return pivot;
    }

    // U·y = u_kk·e_k by columns from k down, then y in A's column order.
    std::vector<double> mode(std::size_t k) const {
        const std::size_t n = U.ptr.size() - 1;
        std::vector<double> y(n, 0.0), z(n);
        y[k] = 1.0;
        for (std::size_t j = k + 1; j-- > 0;) {
            if (j < k)
                for (int t = U.ptr[j]; t < U.ptr[j + 1]; ++t)
                    if (static_cast<std::size_t>(U.row[t]) == j) y[j] /= U.val[t];
            if (y[j] == 0.0) continue;
            for (int t = U.ptr[j]; t < U.ptr[j + 1]; ++t)
                if (static_cast<std::size_t>(U.row[t]) < j) y[U.row[t]] -= U.val[t] * y[j];
        }
        for (std::size_t c = 0; c < n; ++c) z[c] = y[perm_c[c]];
        return z;
    }
};

}  // namespace brantel::linalg
