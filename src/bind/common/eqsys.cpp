#include "common/eqsys.hpp"

#include <pybind11/numpy.h>

#include <algorithm>
#include <string>

#include "common/blas_threads.hpp"
#include "common/errors.hpp"
#include "common/tables.hpp"
#include "linalg/eqsys.hpp"

namespace brantel {

namespace {

using Dense = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A real numpy.matrix of shape rows × cols.
bool real_matrix(py::handle x, py::handle matrix_type, py::ssize_t rows, py::ssize_t cols) {
    if (!py::isinstance(x, matrix_type)) return false;
    const char kind = py::array(py::reinterpret_borrow<py::object>(x)).dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u') return false;
    py::tuple shape = x.attr("shape");
    return shape[0].cast<py::ssize_t>() == rows && shape[1].cast<py::ssize_t>() == cols;
}

// The diagonal of a square matrix, or false when an off-diagonal entry is not exactly zero.
bool diagonal_of(const Dense& M, std::vector<double>& d) {
    const auto n = static_cast<std::size_t>(M.shape(0));
    const double* m = M.data();
    d.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j)
                d[i] = m[i * n + j];
            else if (m[i * n + j] != 0.0)
                return false;
        }
    return true;
}

// The number of rows of what may be a matrix: 0 when it has no length (the operators then say
// what is wrong with it); an interrupt raised by a caller's __len__ reaches the caller.
std::size_t rows_of(py::handle x) {
    const Py_ssize_t n = PyObject_Length(x.ptr());
    if (n < 0) {
        if (!PyErr_ExceptionMatches(PyExc_TypeError) && !PyErr_ExceptionMatches(PyExc_ValueError))
            throw py::error_already_set();
        PyErr_Clear();
    }
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

py::object column_matrix(const std::vector<double>& v) {
    return as_matrix(v.data(), static_cast<py::ssize_t>(v.size()), 1);
}

}  // namespace

py::list mixed_sequence(const std::function<py::object()>& numpy, py::handle K, py::handle D, py::handle A,
                        py::handle B, py::handle C) {
    // Operator by operator: numpy decides what it accepts and how it fails. Only the two
    // factorisations run in a BLAS scope: the operators may be a caller's, whose code must not
    // run while this thread holds the process's BLAS limits (it could wait on another thread
    // that waits for them).
    const int threads = dense_solve_threads(rows_of(K));
    const auto factorised = [threads](const py::object& f, auto&&... args) {
        const BlasThreads scope(threads);
        return f(args...);
    };
    const py::object Ko = py::reinterpret_borrow<py::object>(K), Do = py::reinterpret_borrow<py::object>(D),
                     Ao = py::reinterpret_borrow<py::object>(A), Bo = py::reinterpret_borrow<py::object>(B),
                     Co = py::reinterpret_borrow<py::object>(C);
    const py::object matrix = numpy().attr("matrix");
    const py::object inv = numpy().attr("linalg").attr("inv");
    const py::object F = matrix(factorised(inv, Ao * Ao + Bo * Bo));
    const py::object H = (-Ko) * F * Ao * Co + Do * F * Bo * Co;
    const py::object G = Ko * F * Bo + Do * F * Ao;
    const py::object XX = factorised(numpy().attr("linalg").attr("solve"), G, H);
    py::list result;
    result.append(F * Bo * XX + F * Ao * Co);
    result.append((-F) * Ao * XX + F * Bo * Co);
    return result;
}

namespace {

py::list dense_sequence(py::handle K, py::handle D, py::handle A, py::handle B, py::handle C) {
    return mixed_sequence([] { return py::object(py::module_::import("numpy")); }, K, D, A, B, C);
}

}  // namespace

py::object as_matrix(const double* data, py::ssize_t rows, py::ssize_t cols) {
    py::array_t<double> a({rows, cols});
    std::copy(data, data + rows * cols, a.mutable_data());
    // A view, not numpy.matrix(...): the same matrix without the constructor's deprecation warning.
    return a.attr("view")(py::module_::import("numpy").attr("matrix"));
}

void raise_singular() { raise(py::module_::import("numpy.linalg").attr("LinAlgError"), "Singular matrix"); }

py::list solve_mixed(py::handle K, py::handle D, py::handle A, py::handle B, py::handle C) {
    py::module_ np = py::module_::import("numpy");
    py::object matrix_type = np.attr("matrix");
    if (!py::isinstance(K, matrix_type)) return dense_sequence(K, D, A, B, C);
    const py::ssize_t n = py::tuple(K.attr("shape"))[0].cast<py::ssize_t>();
    if (n == 0 || !real_matrix(K, matrix_type, n, n) || !real_matrix(D, matrix_type, n, n) ||
        !real_matrix(A, matrix_type, n, n) || !real_matrix(B, matrix_type, n, n) ||
        !real_matrix(C, matrix_type, n, 1))
        return dense_sequence(K, D, A, B, C);

    const Dense Kd = float_array(K), Dd = float_array(D), Ad = float_array(A), Bd = float_array(B),
                Cd = float_array(C);
    std::vector<double> a, b;
    if (!diagonal_of(Ad, a) || !diagonal_of(Bd, b)) return dense_sequence(K, D, A, B, C);
    const std::vector<double> c(Cd.data(), Cd.data() + n);

    const auto F = linalg::mixed_weights(a, b);
    if (!F) raise_singular();
    const auto w = linalg::mixed_columns(*F, a, b);
    const auto l = linalg::mixed_loads(*F, a, b, c);
    py::array_t<double> G({n, n}), H({n, py::ssize_t{1}});
    linalg::mixed_dense_system(static_cast<std::size_t>(n), Kd.data(), Dd.data(), w, l, G.mutable_data(),
                               H.mutable_data());
    const Dense XX = [&] {
        const BlasThreads threads(dense_solve_threads(static_cast<std::size_t>(n)));
        return float_array(np.attr("linalg").attr("solve")(G, H));
    }();

    std::vector<double> X(n), Y(n);
    linalg::mixed_back(*F, a, b, c, XX.data(), X.data(), Y.data());
    py::list result;
    result.append(column_matrix(X));
    result.append(column_matrix(Y));
    return result;
}

}  // namespace brantel
