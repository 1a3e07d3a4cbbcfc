// The mixed-relation solver on sparse matrices, for the frame model.
//
//   std::pair<std::vector<double>, std::vector<double>>
//   solve_mixed_sparse(Triplets K, const Triplets* D, bool symmetric, a, b, c);
//
// Solves K·X = D·Y with a_i·X_i + b_i·Y_i = c_i for every i, as solve_mixed does (eqsys.hpp), with
// K and D given as triplets (repeated positions add up) and without any n × n array. D null
// stands for the identity; symmetric tells that K is. With both, the system is reduced to its
// free DOFs (linalg/fixed_free.hpp), symmetric, and factorised inside its envelope when it is
// positive definite (linalg/envelope.hpp: no scipy import, no pivoting), by SparseLU's symmetric
// case otherwise; any other mixed system G·XX = H is factorised by SparseLU as it is. A pair with
// a_i = b_i = 0, and a system singular to working precision against its own rows and columns
// (linalg/singular.hpp: a structure free to move as a mechanism, whatever its loads), raise
// numpy.linalg.LinAlgError("Singular matrix").
#pragma once
#include <pybind11/pybind11.h>

#include <utility>
#include <vector>

#include "linalg/singular.hpp"
#include "linalg/triplets.hpp"

namespace brantel {
namespace py = pybind11;
using linalg::Triplets;

// K is taken over (and released as soon as it has been used).
std::pair<std::vector<double>, std::vector<double>> solve_mixed_sparse(Triplets K, const Triplets* D,
                                                                       bool symmetric,
                                                                       const std::vector<double>& a,
                                                                       const std::vector<double>& b,
                                                                       const std::vector<double>& c);

// A square sparse matrix factorised once by scipy's SuperLU: the pivoting factorisation, for the
// systems that the envelope factor does not take.
class SparseLU {
  public:
    // The ordering suits the matrix: minimum degree on A + Aᵀ, with pivots kept on the diagonal
    // unless one is far below its column when A is symmetric. An exactly singular factor raises
    // numpy.linalg.LinAlgError("Singular matrix").
    explicit SparseLU(const linalg::Columns& A, bool symmetric);
    std::vector<double> solve(const std::vector<double>& rhs) const;
    // The factors, to weigh the pivots (linalg/singular.hpp).
    linalg::LUFactor factor() const;

  private:
    py::object lu_;
};

}  // namespace brantel
