// integrate.quad(f, 0, upper) as the module's code makes it: `integrate` and its `quad` found in
// the module's namespace at each integral, and `np.inf` for the infinite bound. scipy's own quad
// is run by the native port (warning as scipy warns) on a C++ integrand; anything else found
// there is called with an interpreter-level integrand that behaves as the written one.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>
#include <vector>

#include "quadrature/quadpack.hpp"

namespace brantel::acier {
namespace py = pybind11;

// scipy's IntegrationWarning with scipy's text for a QUADPACK diagnostic (none for 0).
void warn_quad(int ier);

// The upper bound of endom and Etot as the written test `borne <= 0` reads it: true for np.inf.
bool to_infinity(py::handle borne);

// integrate.quad's result as the written code reads it.
struct QuadOutcome {
    std::optional<quadrature::Result> native;  // scipy's quad, run natively
    py::object found;                          // otherwise what the caller's quad returned

    // result[0] and result[1] (the value and the error estimate), with the interpreter's indexing.
    py::object value() const;
    py::object error() const;
};

// integrate.quad(f, 0, upper): upper is np.inf when `infinite`, else `borne` itself. `native` is
// the integrand for scipy's quad; `python` makes the callable handed to any other quad.
QuadOutcome module_quad(bool infinite, py::handle borne, quadrature::Integrand native,
                        FunctionRef<py::object()> python);

// The upper bound for a native run of the whole integral when the module's names still lead to
// scipy's quad and to a plain float np.inf; nothing (no exception pending) otherwise. Empty
// `borne` stands for np.inf.
std::optional<double> scipy_upper(std::optional<double> borne);

// The diagnostics of a native computation, warned once it has succeeded (a computation that
// falls back to the interpreter's path is run again there and warns there).
struct DeferredWarnings {
    std::vector<int> iers;
    void operator()(const quadrature::Result& r) {
        if (r.ier != 0) iers.push_back(r.ier);
    }
    void emit() const {
        for (int ier : iers) warn_quad(ier);
    }
};

}  // namespace brantel::acier
