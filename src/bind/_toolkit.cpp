// Private module exposing pieces of the binding toolkit to the test suite.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/function.hpp"
#include "common/module.hpp"
#include "common/number.hpp"
#include "common/tables.hpp"
#include "common/text.hpp"
#include "numeric/float_rules.hpp"
#include "parallel/pool.hpp"

namespace py = pybind11;

// Gives the tests direct access to helpers that otherwise run only inside other bindings: float
// formatting, array conversion, default parameters, the float rules for division and power, and
// the worker pool. Each binding converts its Python arguments, calls one helper and converts the
// result back, and they share no state here. The pool binding is the one that drops the GIL, so
// its Python objects are read before the parallel part and built after it.
PYBIND11_MODULE(_toolkit, m) {
    brantel::ModuleOptions options;
    brantel::def_function(
        m, "float_str", {brantel::param("x")},
        [](py::object x) { return brantel::float_str(x.cast<double>()); },
        "str() of a float, as the package writes it.");
    brantel::def_function(
        m, "parallel_squares", {brantel::param("n"), brantel::param("fail_at", -1)},
        [](py::object n, py::object fail_at) {
            const auto count = n.cast<std::size_t>();
            const auto fail = fail_at.cast<long long>();
            std::vector<long long> out(count);
            {
                // The tasks below touch only C++ integers and the vector, which is what allows
                // them to run without the GIL; the inner scope ends before the list is built, so
                // the GIL is held again by then.
                py::gil_scoped_release free;
                brantel::parallel::for_each(count, [&](std::size_t i) {
                    // The default fail_at of -1 turns failures off. With n = 5 and fail_at = 3,
                    // tasks 3 and 4 throw and tasks 0 to 2 store 0, 1 and 4.
                    if (static_cast<long long>(i) >= fail && fail >= 0)
                        throw std::runtime_error("task " + std::to_string(i));
                    // The vector has its full size before the loop and each task writes only its
                    // own slot, so no lock is needed.
                    out[i] = static_cast<long long>(i * i);
                });
            }
            py::list squares;
            for (long long v : out) squares.append(v);
            return squares;
        },
        "i * i for i in range(n), computed on the shared pool; tasks from fail_at on raise.");
    brantel::def_function(
        m, "identity", {brantel::param("x", std::nan(""))}, [](py::object x) { return x; },
        "x, unchanged; its default, a float NaN, is not a literal to the interpreter.");
    brantel::def_function(m, "thread_count", {}, [] { return brantel::parallel::thread_count(); });
    brantel::def_function(
        m, "float_array", {brantel::param("values")},
        [](py::object values) { return py::array(brantel::float_array(values)); },
        "values as the bindings read a caller's numbers: a float array, C-contiguous.");
    brantel::def_function(
        m, "float_rules", {brantel::param("a"), brantel::param("b")},
        [](py::object a, py::object b) {
            using brantel::numeric::FloatRefusal;
            auto outcome = [](brantel::numeric::FloatResult r) -> py::object {
                switch (r.refusal) {
                    case FloatRefusal::none: return py::float_(r.value);
                    case FloatRefusal::zero_division: return py::str("zero_division");
                    case FloatRefusal::complex_result: return py::str("complex_result");
                    case FloatRefusal::overflow: return py::str("overflow");
                }
                // Reached only by a refusal value outside the four cases; it gives the lambda a
                // result on that path too.
                return py::none();
            };
            const double x = brantel::as_double(a), y = brantel::as_double(b);
            return py::make_tuple(outcome(brantel::numeric::float_div(x, y)),
                                  outcome(brantel::numeric::float_pow(x, y)));
        },
        "(a / b, a ** b) by the package's float rules: a float, or the name of the refusal.");
}
