// The influence matrices of the boundary-element system, row by row.
//
// Row i is the boundary integral equation collocated at the midpoint of element i; column j
// belongs to the source element j:
//   S[i,j] = w_j·G_ij,   D[i,j] = w_j·H_ij (+ free_i on the diagonal),
// with w_j = perm0_j − perm1_j the weight of the source element and free_i = 0.5·(perm0_i + perm1_i)
// the free term of the collocation element. Rows are independent: they are spread over the
// worker pool, each written by one task, so the results do not depend on the thread count.
#pragma once
#include <cstddef>
#include <vector>

#include "linalg/eqsys.hpp"

namespace brantel::bem {

struct Boundary {
    std::size_t n = 0;
    std::vector<double> x1, y1, x2, y2;  // end points of the source elements
    std::vector<double> xc, yc;          // collocation points
    std::vector<double> weight, free;    // w_j and free_i
};

// Rows i of S and D (n values each). False when a kernel of the row meets a floating-point
// exception (see ordinary in kernels.hpp); the row is then complete but not to be trusted.
bool influence_row(const Boundary& b, std::size_t i, double* S, double* D);

// S and D, n × n row-major. False when some row is not ordinary.
bool assemble(const Boundary& b, double* S, double* D);

// The mixed system G·XX = H of the solver for eqsys(D, S, A, B, C) straight from the rows, so
// that S and D are never stored: G = D·diag(kw) + S·diag(dw), H = −D·xa + S·xb (G n × n
// row-major, H n values). False when some row is not ordinary.
bool assemble_mixed(const Boundary& b, const linalg::MixedColumns& w, const linalg::MixedLoads& l, double* G,
                    double* H);

}  // namespace brantel::bem
