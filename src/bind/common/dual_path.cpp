/*
 * Evaluates exp, log and powers on Python objects, and tells whether the bound names still allow
 * the double path.
 */
#include "common/dual_path.hpp"

#include <cmath>

#include "common/errors.hpp"

namespace brantel {

PyNum PyMath::exp(const PyNum& x) const { return PyNum(exp_name->get()(x.object())); }

PyNum PyMath::log(const PyNum& x) const { return PyNum(log_name->get()(x.object())); }

PyNum PyMath::real_pow(const PyNum& base, const PyNum& e) const {
    if (PyFloat_CheckExact(base.ptr()) && PyFloat_AS_DOUBLE(base.ptr()) < 0.0 && PyFloat_Check(e.ptr())) {
        const double w = PyFloat_AS_DOUBLE(e.ptr());
        // (-8.0) ** 0.5 stops here, while (-8.0) ** 2.0 passes and gives 64.0.
        if (w != std::floor(w)) raise(PyExc_ValueError, "math domain error");
    }
    return pow(base, e);
}

bool PyMath::is_math() const {
    for (const LateName* name : {exp_name, log_name}) {
        // A name left null is skipped and does not count against the result.
        if (name && !name->still_native()) return false;
    }
    return true;
}

std::optional<double> plain_value(py::handle h) { return real_within(h, exact_int_limit); }

}  // namespace brantel
