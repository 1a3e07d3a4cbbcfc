// The mixed-relation solver shared by the modules that solve stiffness equations.
//
//   py::list solve_mixed(py::handle K, py::handle D, py::handle A, py::handle B, py::handle C);
//
// Solves K·X = D·Y together with a_i·X_i + b_i·Y_i = c_i for every i, where a_i and b_i are the
// diagonals of A and B and c_i the column C, and returns the new list [X, Y] of two new n × 1
// numpy.matrix columns of floats. The arguments are numpy.matrix objects (K, D, A, B: n × n;
// C: n × 1); they are read, never modified.
//
// Semantics are those of the dense numpy sequence
//   F = numpy.matrix(numpy.linalg.inv(A*A + B*B)); H = (-K)*F*A*C + D*F*B*C; G = K*F*B + D*F*A
//   XX = numpy.linalg.solve(G, H); X = F*B*XX + F*A*C; Y = (-F)*A*XX + F*B*C
// and its results agree with it to rounding:
// - a pair with a_i = b_i = 0 raises numpy.linalg.LinAlgError("Singular matrix") before any solve;
// - a singular G raises numpy.linalg.LinAlgError("Singular matrix") from numpy.linalg.solve;
// - arguments that are not real numpy.matrix objects of conforming sizes with diagonal A and B
//   are handed to that very sequence, so numpy raises its own errors (ValueError for sizes that
//   do not conform) and anything else it accepts gives its result.
// The usual case never forms an inverse or a product with a diagonal matrix: G is K and D with
// scaled columns (O(n²)), and the one dense LU solve is numpy's (LAPACK).
#pragma once
#include <pybind11/pybind11.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace brantel {
namespace py = pybind11;

py::list solve_mixed(py::handle K, py::handle D, py::handle A, py::handle B, py::handle C);

// The dense numpy sequence itself (top of this file), with `numpy` found by calling numpy() at
// each use, before the arguments of that use are formed, as code reaching a global name does:
// a module whose numpy is a late-bound name passes its own lookup. solve_mixed's fallback is
// this with the imported numpy module.
py::list mixed_sequence(const std::function<py::object()>& numpy, py::handle K, py::handle D, py::handle A,
                        py::handle B, py::handle C);

// A new rows × cols numpy.matrix of floats holding a copy of data (row-major).
py::object as_matrix(const double* data, py::ssize_t rows, py::ssize_t cols);

// numpy.linalg.LinAlgError("Singular matrix"), numpy's own text for a singular system.
[[noreturn]] void raise_singular();

}  // namespace brantel
