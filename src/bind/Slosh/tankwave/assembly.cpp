// tankwave: the influence matrices and the mixed solve.
//
// The native path assembles in the core, rows spread over the worker pool without the GIL, and
// solves with one LU factorisation (numpy's LAPACK). It is taken for exact float arrays of
// matching rows while the module's kernels and numpy are its own; anything else goes the
// written way, through the names the module holds at the time of the call.
#include <pybind11/numpy.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "Slosh/tankwave/names.hpp"
#include "bem/influence.hpp"
#include "common/blas_threads.hpp"
#include "common/eqsys.hpp"
#include "common/errors.hpp"
#include "common/tables.hpp"
#include "common/text.hpp"
#include "linalg/eqsys.hpp"

namespace brantel::tankwave {
namespace {

py::object all_rows() { return py::reinterpret_steal<py::object>(PySlice_New(nullptr, nullptr, nullptr)); }
py::object column(py::handle a, int k) { return a[py::make_tuple(all_rows(), k)]; }
py::object at(py::handle a, py::ssize_t i, int k) { return a[py::make_tuple(i, k)]; }

// Whether the two points of a row of Elem coincide. Numbers are compared as doubles; the
// items of an object array by the interpreter's ==, and a comparison that fails there is left
// for the assembly to meet.
bool same_points(const py::array& Elem, py::ssize_t j) {
    const auto equal = [&](int k, int l) {
        const int r = PyObject_RichCompareBool(at(Elem, j, k).ptr(), at(Elem, j, l).ptr(), Py_EQ);
        if (r < 0) PyErr_Clear();
        return r > 0;
    };
    return equal(0, 2) && equal(1, 3);
}

// An element whose end points coincide has no length and no normal: its kernels are not numbers
// and would spoil the whole solution. Checked on whatever array Elem is, before anything is
// assembled.
void check_lengths(py::handle Elem) {
    if (!py::isinstance<py::array>(Elem)) return;
    const py::array a = py::reinterpret_borrow<py::array>(Elem);
    const char kind = a.dtype().kind();
    if (a.ndim() != 2 || a.shape(1) < 4 || (kind != 'f' && kind != 'i' && kind != 'u' && kind != 'O')) return;
    std::optional<py::ssize_t> zero;
    if (kind == 'O') {
        for (py::ssize_t j = 0; j < a.shape(0) && !zero; ++j)
            if (same_points(a, j)) zero = j;
    } else {
        const FloatArray e = float_array(Elem);
        const auto r = e.unchecked<2>();
        for (py::ssize_t j = 0; j < r.shape(0) && !zero; ++j)
            if (r(j, 0) == r(j, 2) && r(j, 1) == r(j, 3)) zero = j;
    }
    if (!zero) return;
    const auto item = [&](int k) { return py_str(at(Elem, *zero, k)); };
    raise(PyExc_ValueError, "Élément " + std::to_string(*zero) + " de longueur nulle : (" + item(0) + ", " +
                                item(1) + ") - (" + item(2) + ", " + item(3) + ")");
}

// An exact float64 ndarray of n rows and at least `cols` columns, or nothing.
std::optional<py::detail::unchecked_reference<double, 2>> float_table(py::handle x, py::ssize_t n,
                                                                      py::ssize_t cols, py::handle ndarray) {
    if (!py::type::handle_of(x).is(ndarray)) return std::nullopt;
    const py::array a = py::reinterpret_borrow<py::array>(x);
    if (!a.dtype().is(py::dtype::of<double>()) || a.ndim() != 2 || a.shape(0) != n || a.shape(1) < cols)
        return std::nullopt;
    return py::reinterpret_borrow<py::array_t<double>>(x).unchecked<2>();
}

struct Problem {
    bem::Boundary boundary;
    std::vector<double> a, b, c;
};

// The arrays as the core reads them; nothing when the native path does not apply (or when a
// value is not finite: the written path then meets numpy's warnings where it should).
std::optional<Problem> native_problem(py::handle Elem, py::handle Cond, py::handle Perm) {
    if (!names().native_kernels()) return std::nullopt;
    const py::object ndarray = py::module_::import("numpy").attr("ndarray");
    if (!py::isinstance<py::array>(Elem)) return std::nullopt;
    const py::ssize_t n = py::reinterpret_borrow<py::array>(Elem).ndim() == 2
                              ? py::reinterpret_borrow<py::array>(Elem).shape(0)
                              : 0;
    if (n == 0) return std::nullopt;
    const auto E = float_table(Elem, n, 6, ndarray), C = float_table(Cond, n, 3, ndarray),
               P = float_table(Perm, n, 2, ndarray);
    if (!E || !C || !P) return std::nullopt;
    Problem p;
    bem::Boundary& b = p.boundary;
    b.n = static_cast<std::size_t>(n);
    for (auto* v : {&b.x1, &b.y1, &b.x2, &b.y2, &b.xc, &b.yc, &b.weight, &b.free, &p.a, &p.b, &p.c})
        v->resize(b.n);
    for (py::ssize_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double p0 = (*P)(i, 0), p1 = (*P)(i, 1);
        b.x1[k] = (*E)(i, 0), b.y1[k] = (*E)(i, 1), b.x2[k] = (*E)(i, 2), b.y2[k] = (*E)(i, 3);
        b.xc[k] = (*E)(i, 4), b.yc[k] = (*E)(i, 5);
        b.weight[k] = p0 - p1;
        b.free[k] = 0.5 * (p0 + p1);
        p.a[k] = (*C)(i, 0), p.b[k] = (*C)(i, 1), p.c[k] = (*C)(i, 2);
        for (double v : {b.x1[k], b.y1[k], b.x2[k], b.y2[k], b.xc[k], b.yc[k], p0, p1})
            if (!std::isfinite(v)) return std::nullopt;
    }
    return p;
}

// The array as a numpy.matrix without a copy: S and D are n × n.
py::object matrix_view(py::object a) { return a.attr("view")(py::module_::import("numpy").attr("matrix")); }

// numpy.f(arg()) as the written code reaches it: the module's name and the function are looked
// up at each use, before the argument is evaluated.
template <class Arg>
py::object numpy_call(const char* f, Arg&& arg) {
    const py::object fn = names().numpy.get().attr(f);
    return fn(arg());
}

// Step 2 of the written algorithm: the condition matrices A, B and the column C.
struct Conditions {
    py::object A, B, C;
};
Conditions conditions(py::handle Cond) {
    const auto diagonal = [&](int k) {
        return numpy_call("matrix", [&] { return numpy_call("diag", [&] { return column(Cond, k); }); });
    };
    Conditions c;
    c.A = diagonal(0);
    c.B = diagonal(1);
    c.C = numpy_call("transpose", [&] { return numpy_call("matrix", [&] { return column(Cond, 2); }); });
    return c;
}

// The last step: the solver the module's name holds, with the boundary matrices in its first two slots.
py::object solve(py::handle D, py::handle S, const Conditions& c) {
    return names().eqsys.get()(D, S, c.A, c.B, c.C);
}

// The written algorithm, name by name, for whatever the caller passes or has rebound.
py::object written(py::handle Elem, py::handle Cond, py::handle Perm) {
    const py::ssize_t n = py::len(Elem);
    const Conditions c = conditions(Cond);
    const auto zeros = [n] {
        return numpy_call("matrix",
                          [n] { return numpy_call("zeros", [n] { return py::make_tuple(n, n); }); });
    };
    py::object S = zeros();
    py::object D = zeros();
    for (py::ssize_t i = 0; i < n; ++i)
        for (py::ssize_t j = 0; j < n; ++j) {
            // In the written order: the weight, the kernel's name, then its arguments left to
            // right, so that a short array or a missing name fails where the written code does.
            const auto entry = [&](const LateName& name) {
                const py::object weight = at(Perm, j, 0) - at(Perm, j, 1);
                const py::object kernel = name.get();
                const std::pair<py::ssize_t, int> places[] = {{j, 0}, {j, 1}, {j, 2}, {j, 3}, {i, 4}, {i, 5}};
                py::list args;
                for (const auto& [row, k] : places) args.append(at(Elem, row, k));
                return weight * kernel(*args);
            };
            S[py::make_tuple(i, j)] = entry(names().G_ij);
            D[py::make_tuple(i, j)] = entry(names().H_ij);
        }
    const py::object free0 = numpy_call("diag", [&] { return column(Perm, 0); });
    const py::object free1 = numpy_call("diag", [&] { return column(Perm, 1); });
    D = D + py::float_(0.5) * (free0 + free1);
    return solve(D, S, c);
}

// Native assembly, the module's own solver: G and H straight from the rows, one LU solve.
std::optional<py::object> native_solve(const Problem& p) {
    const auto F = linalg::mixed_weights(p.a, p.b);
    if (!F) raise_singular();
    const auto w = linalg::mixed_columns(*F, p.a, p.b);
    const auto l = linalg::mixed_loads(*F, p.a, p.b, p.c);
    const auto n = static_cast<py::ssize_t>(p.boundary.n);
    py::array_t<double> G({n, n}), H({n, py::ssize_t{1}});
    double *g = G.mutable_data(), *h = H.mutable_data();
    bool ok;
    {
        py::gil_scoped_release free;
        ok = bem::assemble_mixed(p.boundary, w, l, g, h);
    }
    if (!ok) return std::nullopt;
    const FloatArray XX = [&] {
        const BlasThreads threads(dense_solve_threads(p.boundary.n));
        return float_array(names().numpy.get().attr("linalg").attr("solve")(G, H));
    }();
    std::vector<double> X(p.boundary.n), Y(p.boundary.n);
    linalg::mixed_back(*F, p.a, p.b, p.c, XX.data(), X.data(), Y.data());
    py::list result;
    result.append(as_matrix(X.data(), n, 1));
    result.append(as_matrix(Y.data(), n, 1));
    return result;
}

// Native assembly, a solver rebound by the caller: it receives the written numpy.matrix arguments.
std::optional<py::object> native_matrices(const Problem& p, py::handle Cond) {
    const auto n = static_cast<py::ssize_t>(p.boundary.n);
    py::array_t<double> S({n, n}), D({n, n});
    double *s = S.mutable_data(), *d = D.mutable_data();
    bool ok;
    {
        py::gil_scoped_release free;
        ok = bem::assemble(p.boundary, s, d);
    }
    if (!ok) return std::nullopt;
    return solve(matrix_view(D), matrix_view(S), conditions(Cond));
}

}  // namespace

py::object eqsys(py::handle D, py::handle S, py::handle A, py::handle B, py::handle C) {
    if (names().numpy.still_native()) return solve_mixed(D, S, A, B, C);
    // The solver's numpy is the module's name too: a rebound one gets the written sequence.
    return mixed_sequence([] { return names().numpy.get(); }, D, S, A, B, C);
}

py::object tankwave(py::handle Elem, py::handle Cond, py::handle Perm) {
    check_lengths(Elem);
    if (const auto p = native_problem(Elem, Cond, Perm)) {
        const auto r = names().eqsys.still_native() ? native_solve(*p) : native_matrices(*p, Cond);
        if (r) return *r;
    }
    return written(Elem, Cond, Perm);
}

}  // namespace brantel::tankwave
