// K·u = f with one relation a_i·u_i + b_i·f_i = c_i per DOF, split into fixed and free DOFs.
//
// A DOF with b_i = 0 is fixed: u_i = c_i / a_i, and f_i is the reaction (K·u)_i. Any other is
// free: f_i = (c_i − a_i·u_i) / b_i. The rows of the free DOFs then read
//   (K_ff + diag(a_f / b_f))·u_f = c_f / b_f − K_fs·u_s,
// a system on the free DOFs alone that is symmetric whenever K is, which the mixed
// parametrisation (whose columns are scaled by the relations) is not.
#pragma once
#include <cstddef>
#include <vector>

#include "linalg/triplets.hpp"

namespace brantel::linalg {

struct FixedFree {
    std::vector<int> reduced;  // position of each DOF among the free ones, −1 when fixed
    std::vector<int> global;   // the DOF of each free position
    std::vector<double> u;     // imposed displacements of the fixed DOFs (0 on the free ones)
    Triplets S;                // K_ff + diag(a_f / b_f)
    std::vector<double> rhs;   // c_f / b_f − K_fs·u_s
    Triplets K_s;              // the rows of K at the fixed DOFs, whose products are the reactions
};

// Callers have checked that no DOF has a_i = b_i = 0.
inline FixedFree fixed_free(const Triplets& K, const std::vector<double>& a, const std::vector<double>& b,
                            const std::vector<double>& c) {
    const std::size_t n = a.size();
    FixedFree s{std::vector<int>(n, -1), {}, std::vector<double>(n, 0.0), {}, {}, {}};
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] == 0) {
            s.u[i] = c[i] / a[i];
        } else {
            s.reduced[i] = static_cast<int>(s.global.size());
            s.global.push_back(static_cast<int>(i));
            s.rhs.push_back(c[i] / b[i]);
        }
    }
    s.S.reserve(K.size() + s.global.size());
    for (std::size_t t = 0; t < K.size(); ++t) {
        const int i = s.reduced[K.row[t]], j = s.reduced[K.col[t]];
        if (i < 0) {
            s.K_s.add(K.row[t], K.col[t], K.val[t]);
            continue;
        }
        if (j >= 0)
            s.S.add(i, j, K.val[t]);
        else
            s.rhs[i] -= K.val[t] * s.u[K.col[t]];
    }
    for (std::size_t f = 0; f < s.global.size(); ++f) {
        const int i = s.global[f];
        if (a[i] != 0) s.S.add(static_cast<int>(f), static_cast<int>(f), a[i] / b[i]);
    }
    return s;
}

// The displacements and forces of every DOF from the solved free displacements u_f.
inline void fixed_free_back(const FixedFree& s, const std::vector<double>& a,
                            const std::vector<double>& b, const std::vector<double>& c,
                            const std::vector<double>& u_f, std::vector<double>& u, std::vector<double>& f) {
    u = s.u;
    for (std::size_t k = 0; k < s.global.size(); ++k) u[s.global[k]] = u_f[k];
    f.assign(u.size(), 0.0);
    for (std::size_t t = 0; t < s.K_s.size(); ++t) f[s.K_s.row[t]] += s.K_s.val[t] * u[s.K_s.col[t]];
    for (int i : s.global) f[i] = (c[i] - a[i] * u[i]) / b[i];
}

}  // namespace brantel::linalg
