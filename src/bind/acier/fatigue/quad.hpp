// integrate.quad(f, a, b) with its defaults, run by the native port, warning as scipy warns.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>
#include <vector>

#include "quadrature/quadpack.hpp"

namespace brantel::acier {
namespace py = pybind11;

// scipy's IntegrationWarning with scipy's text for a QUADPACK diagnostic (none for 0).
void warn_quad(int ier);

quadrature::Result quad_warn(quadrature::Integrand f, double a, double b);

// The upper bound of endom and Etot: empty (to infinity) when `borne <= 0`, by the
// interpreter's comparison, else its value.
std::optional<double> upper_bound(py::handle borne);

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
