// The concordant tendon: e00 = Beta e1 + (1 - Beta) e2 with Beta linear between supports, the
// interior values of Beta making J(F e00 / I) vanish at every interior support.
#pragma once
#include <vector>

#include "beam/column.hpp"

namespace brantel::beam {

// A (n x n, row-major) and B (n) of the tridiagonal system in the interior Betas, n = N - 2.
struct ConcordanceSystem {
    std::size_t n = 0;
    std::vector<double> A, B;
};

// `supports` holds x_0 ... x_(N-1), N >= 3.
ConcordanceSystem concordance_system(ColumnView XX, ColumnView F, ColumnView e1, ColumnView e2,
                                     ColumnView I, ColumnView supports, double b0, double bn);

// e1 Beta + (1 - Beta) e2, row by row.
Column concordant_line(ColumnView e1, ColumnView e2, ColumnView Beta);

// J(XX, Concordant F / I) about each interior support, in support order.
std::vector<double> concordance_residuals(ColumnView XX, ColumnView Concordant, ColumnView F,
                                          ColumnView I, ColumnView supports);

// v - d - Concordant - offset, the shift that brings the line to the depth d + offset.
Column depth_shift(ColumnView v, ColumnView d, ColumnView Concordant, double offset);

// Concordant + Decal - v: the tendon measured from the top fibre.
Column tendon_from_top(ColumnView Concordant, ColumnView Decal, ColumnView v);

}  // namespace brantel::beam
