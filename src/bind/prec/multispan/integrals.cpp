/*
 * Exposes four weighted span integrals and J to Python. Each call turns X and Y into columns of
 * doubles and the abscissae into doubles, leaves the computation to the beam core and wraps the
 * result as a numpy scalar. The four integrals share one binding and differ only in the weight
 * passed to the core.
 */
#include "beam/span_integrals.hpp"
#include "common/function.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

// Any iterable of numbers as doubles, in its own order.
Column values(py::handle iterable) {
    if (py::isinstance<py::array>(iterable) || py::hasattr(iterable, "__len__")) return to_doubles(iterable);
    // A generator has no length, so it is drained into a list first and is spent afterwards.
    return to_doubles(py::list(py::reinterpret_borrow<py::object>(iterable)));
}

// The integrals return what the array library's trapezoid returns: a float64 scalar.
py::object float64(double x) {
    // Looked up on the first call; the released reference is never dropped, so no destructor
    // touches Python at exit.
    static py::handle type = py::object(py::module_::import("numpy").attr("float64")).release();
    return type(x);
}

void def_integral(py::module_& m, const char* name, beam::Weight w) {
    def_function(m, name, {param("X"), param("Y"), param("x1"), param("x2")},
                 [w](py::object X, py::object Y, py::object x1, py::object x2) {
                     return float64(
                         beam::span_integral(w, values(X), values(Y), as_double(x1), as_double(x2)));
                 });
}

}  // namespace

void def_integrals(py::module_& m) {
    def_integral(m, "intT", beam::Weight::T);
    def_integral(m, "intA", beam::Weight::A);
    def_integral(m, "intB", beam::Weight::B);
    def_integral(m, "intC", beam::Weight::C);
    def_function(m, "J", {param("X"), param("Y"), param("x1"), param("x2"), param("x3")},
                 [](py::object X, py::object Y, py::object x1, py::object x2, py::object x3) {
                     return float64(
                         beam::J(values(X), values(Y), as_double(x1), as_double(x2), as_double(x3)));
                 });
}

}  // namespace brantel::prec
