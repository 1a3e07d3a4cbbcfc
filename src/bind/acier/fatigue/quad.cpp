#include "acier/fatigue/quad.hpp"

#include <limits>

#include "common/number.hpp"

namespace brantel::acier {
namespace {

// scipy.integrate.quad's texts for its default limit of 50 subintervals.
const char* message(int ier) {
    switch (ier) {
        case 1:
            return "The maximum number of subdivisions (50) has been achieved.\n  If increasing the limit yields no "
                   "improvement it is advised to analyze \n  the integrand in order to determine the difficulties.  "
                   "If the position of a \n  local difficulty can be determined (singularity, discontinuity) one will "
                   "\n  probably gain from splitting up the interval and calling the integrator \n  on the subranges.  "
                   "Perhaps a special-purpose integrator should be used.";
        case 2:
            return "The occurrence of roundoff error is detected, which prevents \n  the requested tolerance from "
                   "being achieved.  The error may be \n  underestimated.";
        case 3:
            return "Extremely bad integrand behavior occurs at some points of the\n  integration interval.";
        case 4:
            return "The algorithm does not converge.  Roundoff error is detected\n  in the extrapolation table.  It "
                   "is assumed that the requested tolerance\n  cannot be achieved, and that the returned result (if "
                   "full_output = 1) is \n  the best which can be obtained.";
        case 5:
            return "The integral is probably divergent, or slowly convergent.";
        default:
            return nullptr;
    }
}

}  // namespace

void warn_quad(int ier) {
    const char* text = message(ier);
    if (!text) return;
    static const py::handle category =
        py::object(py::module_::import("scipy.integrate").attr("IntegrationWarning")).release();
    if (PyErr_WarnEx(category.ptr(), text, 1) < 0) throw py::error_already_set();
}

quadrature::Result quad_warn(quadrature::Integrand f, double a, double b) {
    const quadrature::Result r = quadrature::quad(f, a, b);
    warn_quad(r.ier);
    return r;
}

std::optional<double> upper_bound(py::handle borne) {
    if (PyNum(borne) <= 0) return std::nullopt;
    return as_double(borne);
}

}  // namespace brantel::acier
