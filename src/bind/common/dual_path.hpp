// Choosing between the double fast path and the interpreter's arithmetic for a formula
// written once over its number type (see strict.hpp and number.hpp).
#pragma once
#include <pybind11/pybind11.h>

#include <optional>

#include "common/late.hpp"
#include "common/number.hpp"
#include "common/strict.hpp"

namespace brantel {
namespace py = pybind11;

// The scalar functions of the math module as a module's code reaches them: through the names
// it bound (`from math import exp`), looked up at each use, so that rebinding them counts.
struct PyMath {
    const LateName* exp_name = nullptr;
    const LateName* log_name = nullptr;
    PyNum exp(const PyNum& x) const;
    PyNum log(const PyNum& x) const;
    // base ** e, but ValueError("math domain error") where a Python float base would give a
    // complex number; arrays keep numpy's rules.
    PyNum real_pow(const PyNum& base, const PyNum& e) const;
    // True when the names given are bound to the functions the module bound at load (the math
    // module's), so that StrictMath gives the same results.
    bool is_math() const;
};

// Exact value of a plain float, or of a plain int small enough (|i| <= 2**53) that float
// arithmetic on it is the interpreter's int-with-float arithmetic.
std::optional<double> plain_value(py::handle h);

inline py::object to_py(const Strict& x) { return py::float_(x.value()); }
inline py::object to_py(const PyNum& x) { return x.object(); }
// An empty optional stands for a result that is the integer 0 by a rule.
template <class T>
py::object to_py(const std::optional<T>& x) {
    return x ? to_py(*x) : py::int_(0);
}

// formula(math, operands...) on Strict when `fast` holds and every operand is a plain float,
// else (or when Strict meets a case the interpreter treats differently) on PyNum.
template <class Formula, class... H>
py::object dual_eval(bool fast, const PyMath& math, Formula&& formula, H... operands) {
    if (fast && all_float(operands...)) {
        try {
            return to_py(formula(StrictMath{}, Strict(as_double(operands))...));
        } catch (const NotPlainFloat&) {
        }
    }
    return to_py(formula(math, PyNum(operands)...));
}

}  // namespace brantel
