// A sparse matrix as coordinate triplets (row, column, value); entries at the same position add up.
#pragma once
#include <cstddef>
#include <utility>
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
    void reserve(std::size_t m) {
        row.reserve(m);
        col.reserve(m);
        val.reserve(m);
    }
};

// Compressed sparse columns: column j holds rows row[ptr[j]] … row[ptr[j+1] − 1], increasing, with
// their values; repeated triplets are summed in triplet order, as a coordinate-to-column
// conversion sums them.
struct Columns {
    std::vector<int> ptr, row;
    std::vector<double> val;
};

inline Columns compress(std::size_t n, const Triplets& T) {
    // Counting sort by column, then by row within each column, both stable.
    std::vector<int> count(n + 1, 0);
    for (int j : T.col) ++count[j + 1];
    for (std::size_t j = 0; j < n; ++j) count[j + 1] += count[j];
    std::vector<int> by_col(T.size());
    {
        std::vector<int> next(count.begin(), count.end() - 1);
        for (std::size_t t = 0; t < T.size(); ++t) by_col[next[T.col[t]]++] = static_cast<int>(t);
    }
    Columns C{std::vector<int>(n + 1, 0), {}, {}};
    C.row.reserve(T.size());
    C.val.reserve(T.size());
    std::vector<int> last(n, -1);  // where row i last went in the current column
    for (std::size_t j = 0; j < n; ++j) {
        const int start = static_cast<int>(C.row.size());
        for (int k = count[j]; k < count[j + 1]; ++k) {
            const int t = by_col[k], i = T.row[t];
            if (last[i] >= start) {
                C.val[last[i]] += T.val[t];
            } else {
                last[i] = static_cast<int>(C.row.size());
                C.row.push_back(i);
                C.val.push_back(T.val[t]);
            }
        }
        // Rows in increasing order within the column; a column holds few entries.
        const int end = static_cast<int>(C.row.size());
        for (int a = start + 1; a < end; ++a)
            for (int b = a; b > start && C.row[b - 1] > C.row[b]; --b) {
                std::swap(C.row[b - 1], C.row[b]);
                std::swap(C.val[b - 1], C.val[b]);
            }
        C.ptr[j + 1] = end;
    }
    return C;
}

// r = b − A·x, accumulated in extended precision where the platform has it: a refinement step
// with it takes x to the exact solution's rounding, one in double only to the factorisation's.
inline std::vector<double> residual(const Columns& A, const std::vector<double>& b,
                                    const std::vector<double>& x) {
    std::vector<long double> r(b.begin(), b.end());
    for (std::size_t j = 0; j + 1 < A.ptr.size(); ++j)
        for (int k = A.ptr[j]; k < A.ptr[j + 1]; ++k)
            r[A.row[k]] -= static_cast<long double>(A.val[k]) * static_cast<long double>(x[j]);
    return std::vector<double>(r.begin(), r.end());
}

}  // namespace brantel::linalg
