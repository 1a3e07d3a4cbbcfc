// A sparse matrix as coordinate triplets (row, column, value); entries at the same position add up.
#pragma once
#include <cstddef>
#include <vector>

namespace brantel::linalg {

struct Triplets {
    std::vector<int> row, col;
    std::vector<double> val;
    void add(int i, int j, double v) {
        row.push_back(i);
        col.push_back(j);
        val.push_back(v);
    }
    std::size_t size() const { return val.size(); }
};

// r = b − A·x, the entries of A summed in triplet order.
inline std::vector<double> residual(const Triplets& A, const std::vector<double>& b, const std::vector<double>& x) {
    std::vector<double> Ax(b.size(), 0.0);
    for (std::size_t t = 0; t < A.size(); ++t) Ax[A.row[t]] += A.val[t] * x[A.col[t]];
    std::vector<double> r(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) r[i] = b[i] - Ax[i];
    return r;
}

}  // namespace brantel::linalg
