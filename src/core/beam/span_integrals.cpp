/*
 * Lets plain columns use the row-based integrals.
 */
#include "beam/span_integrals.hpp"

namespace brantel::beam {

namespace {

// Cutting X to the shorter length keeps every row valid in Y: lengths 5 and 3 use rows 0 to 2.
Abscissae paired(ColumnView X, ColumnView Y) { return Abscissae(X.first(std::min(X.size(), Y.size()))); }

}  // namespace

double span_integral(Weight w, ColumnView X, ColumnView Y, double x1, double x2) {
    return span_integral(w, paired(X, Y), at_rows(Y), x1, x2);
}

double J(ColumnView X, ColumnView Y, double x1, double x2, double x3) {
    return J(paired(X, Y), at_rows(Y), x1, x2, x3);
}

}  // namespace brantel::beam
