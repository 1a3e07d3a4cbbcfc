#include "common/eqsys_sparse.hpp"

#include <pybind11/numpy.h>

#include <algorithm>
#include <optional>

#include "common/blas_threads.hpp"
#include "common/eqsys.hpp"
#include "common/tables.hpp"
#include "linalg/envelope.hpp"
#include "linalg/eqsys.hpp"
#include "linalg/fixed_free.hpp"
#include "linalg/refine.hpp"
#include "linalg/singular.hpp"

namespace brantel {

namespace {

// The factor of a positive definite A inside its envelope, unless that envelope holds more than
// this many entries per stored entry of A: the work grows with the square of the band, and a
// wide band fills far beyond what a sparse ordering leaves (a frame 60 bays wide needs 12).
constexpr std::size_t kEnvelopePerEntry = 16;

// The solution of A·x = rhs through the envelope factor of a symmetric A, refined once; nothing
// when A is not positive definite in this order or its envelope too wide, so that the pivoting
// factorisation settles what the system is. A singular A raises.
std::optional<std::vector<double>> solve_positive(const linalg::Columns& A, const std::vector<double>& rhs) {
    if (!linalg::all_finite(A.val) || !linalg::all_finite(rhs)) return std::nullopt;
    const auto ldl = linalg::EnvelopeLDL::factor(A, kEnvelopePerEntry * A.val.size());
    if (!ldl) return std::nullopt;
    const auto solve = [&](const std::vector<double>& r) { return ldl->solve(r); };
    if (linalg::singular(A, *ldl, solve, linalg::kEnvelopeLooked)) raise_singular();
    std::vector<double> x = solve(rhs);
    linalg::refine(A, rhs, x, solve);
    return x;
}

// The solution of A·x = rhs, refined once; a singular A raises numpy's LinAlgError, whatever rhs
// is (linalg/singular.hpp). A's triplets are released once compressed: the factorisation is the
// peak of the memory.
std::vector<double> solve_checked(std::size_t n, Triplets&& T, bool symmetric,
                                  const std::vector<double>& rhs) {
    const linalg::Columns A = linalg::compress(n, T);
    T = Triplets();
    if (symmetric)
        if (auto x = solve_positive(A, rhs)) return std::move(*x);
    const BlasThreads threads(sparse_solve_threads(n));
    const SparseLU lu(A, symmetric);
    const auto solve = [&](const std::vector<double>& r) { return lu.solve(r); };
    // A NaN or an infinity given as a stiffness goes through to the results, as it does through
    // numpy's solve: its factor says nothing of the structure. One given as a load does too, on a
    // system that is not singular.
    const bool finite = linalg::all_finite(A.val);
    if (finite && linalg::singular(A, lu.factor(), solve)) raise_singular();
    std::vector<double> x = solve(rhs);
    if (finite && linalg::all_finite(rhs)) linalg::refine(A, rhs, x, solve);
    return x;
}

// A compressed-column matrix of scipy.sparse as linalg's Columns.
linalg::Columns columns_of(const py::object& csc) {
    using Ints = py::array_t<int, py::array::c_style | py::array::forcecast>;
    using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
    const Ints ptr(csc.attr("indptr")), row(csc.attr("indices"));
    const Doubles val(csc.attr("data"));
    return {std::vector<int>(ptr.data(), ptr.data() + ptr.size()),
            std::vector<int>(row.data(), row.data() + row.size()),
            std::vector<double>(val.data(), val.data() + val.size())};
}

}  // namespace

SparseLU::SparseLU(const linalg::Columns& A, bool symmetric) {
    const std::size_t n = A.ptr.size() - 1;
    const py::tuple columns = py::make_tuple(to_array(A.val), to_array(A.row), to_array(A.ptr));
    py::object csc = py::module_::import("scipy.sparse")
                         .attr("csc_matrix")(columns, py::arg("shape") = py::make_tuple(n, n));
    py::object splu = py::module_::import("scipy.sparse.linalg").attr("splu");
    try {
        if (symmetric)
            lu_ = splu(csc, py::arg("permc_spec") = "MMD_AT_PLUS_A", py::arg("diag_pivot_thresh") = 0.01,
                       py::arg("options") = py::dict(py::arg("SymmetricMode") = true));
        else
            lu_ = splu(csc, py::arg("permc_spec") = "MMD_AT_PLUS_A");
    } catch (py::error_already_set& err) {
        // SuperLU reports an exactly singular factor as a RuntimeError; numpy's solve as LinAlgError.
        if (err.matches(PyExc_RuntimeError)) raise_singular();
        throw;
    }
}

linalg::LUFactor SparseLU::factor() const {
    using Ints = py::array_t<int, py::array::c_style | py::array::forcecast>;
    const Ints perm_c(lu_.attr("perm_c"));
    return {columns_of(lu_.attr("L")), columns_of(lu_.attr("U")),
            std::vector<int>(perm_c.data(), perm_c.data() + perm_c.size())};
}

std::vector<double> SparseLU::solve(const std::vector<double>& rhs) const {
    using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;
    const Column x(lu_.attr("solve")(to_array(rhs)));
    return std::vector<double>(x.data(), x.data() + x.size());
}

std::pair<std::vector<double>, std::vector<double>> solve_mixed_sparse(Triplets K, const Triplets* D,
                                                                       bool symmetric,
                                                                       const std::vector<double>& a,
                                                                       const std::vector<double>& b,
                                                                       const std::vector<double>& c) {
    const std::size_t n = a.size();
    const auto F = linalg::mixed_weights(a, b);
    if (!F) raise_singular();
    if (n == 0) return {};

    std::vector<double> X, Y;
    if (D == nullptr && symmetric) {
        auto s = linalg::fixed_free(K, a, b, c);
        K = Triplets();
        std::vector<double> u_f;
        if (!s.global.empty()) u_f = solve_checked(s.global.size(), std::move(s.S), true, s.rhs);
        linalg::fixed_free_back(s, a, b, c, u_f, X, Y);
        return {std::move(X), std::move(Y)};
    }

    // G = K·diag(kw) + D·diag(dw) and H = −K·xa + D·xb, straight from the triplets.
    const auto w = linalg::mixed_columns(*F, a, b);
    const auto l = linalg::mixed_loads(*F, a, b, c);
    Triplets G;
    G.reserve(K.size() + (D ? D->size() : n));
    std::vector<double> H(n, 0.0);
    const auto scatter = [&](const Triplets& T, const std::vector<double>& weight,
                             const std::vector<double>& x, double sign) {
        for (std::size_t t = 0; t < T.size(); ++t) {
            G.add(T.row[t], T.col[t], T.val[t] * weight[T.col[t]]);
            H[T.row[t]] += sign * T.val[t] * x[T.col[t]];
        }
    };
    Triplets identity;
    if (D == nullptr)
        for (std::size_t i = 0; i < n; ++i) identity.add(static_cast<int>(i), static_cast<int>(i), 1.0);
    scatter(K, w.kw, l.xa, -1.0);
    scatter(D ? *D : identity, w.dw, l.xb, 1.0);
    K = Triplets();
    const std::vector<double> XX = solve_checked(n, std::move(G), false, H);
    X.resize(n);
    Y.resize(n);
    linalg::mixed_back(*F, a, b, c, XX.data(), X.data(), Y.data());
    return {std::move(X), std::move(Y)};
}

}  // namespace brantel
