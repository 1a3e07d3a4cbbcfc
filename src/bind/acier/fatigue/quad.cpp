/*
 * Runs one integral from 0 to an upper bound, choosing at each call between the native port and
 * whatever quad the module's names now lead to. module_quad makes that choice while holding the
 * GIL and lets lookup errors propagate. scipy_upper answers the same question ahead of a fully
 * native run, and reports failure as an empty result through the helpers that clear exceptions.
 * Diagnostics of native runs reach Python through warn_quad.
 */
#include "acier/fatigue/quad.hpp"

#include <limits>

#include "acier/fatigue/state.hpp"
#include "common/number.hpp"

namespace brantel::acier {
namespace {

// scipy.integrate.quad's texts for its default limit of 50 subintervals.
const char* message(int ier) {
    switch (ier) {
        case 1:
            return "The maximum number of subdivisions (50) has been achieved.\n  If increasing the limit "
                   "yields no "
                   "improvement it is advised to analyze \n  the integrand in order to determine the "
                   "difficulties.  "
                   "If the position of a \n  local difficulty can be determined (singularity, discontinuity) "
                   "one will "
                   "\n  probably gain from splitting up the interval and calling the integrator \n  on the "
                   "subranges.  "
                   "Perhaps a special-purpose integrator should be used.";
        case 2:
            return "The occurrence of roundoff error is detected, which prevents \n  the requested tolerance "
                   "from "
                   "being achieved.  The error may be \n  underestimated.";
        case 3:
            return "Extremely bad integrand behavior occurs at some points of the\n  integration interval.";
        case 4:
            return "The algorithm does not converge.  Roundoff error is detected\n  in the extrapolation "
                   "table.  It "
                   "is assumed that the requested tolerance\n  cannot be achieved, and that the returned "
                   "result (if "
                   "full_output = 1) is \n  the best which can be obtained.";
        case 5:
            return "The integral is probably divergent, or slowly convergent.";
        // Zero and unknown codes have no text, and warn_quad then stays silent.
        default:
            return nullptr;
    }
}

// Attribute `attr` of what `name` is bound to now; null, with no exception pending, when the name
// is unbound or the attribute cannot be read. For checks that leave any failure to the
// interpreter's path.
py::object attribute_of(const LateName& name, const char* attr) {
    PyObject* owner = name.find();
    if (!owner) return {};
    PyObject* value = PyObject_GetAttrString(owner, attr);
    // A failed read leaves an exception set; it must be cleared, or it would surface later in an
    // unrelated call.
    if (!value) PyErr_Clear();
    return py::reinterpret_steal<py::object>(value);
}

// np.inf as a plain float, when it is one.
std::optional<double> plain_inf() {
    const py::object inf = attribute_of(state().np_name, "inf");
    // Only the type is checked: if np.inf has been rebound to another plain float, that value
    // becomes the bound.
    if (!inf || !PyFloat_CheckExact(inf.ptr())) return std::nullopt;
    return PyFloat_AS_DOUBLE(inf.ptr());
}

// An unbound name or a missing attribute gives a null object, which is not the stored quad, so the
// answer is false.
bool quad_is_scipys() { return attribute_of(state().integrate_name, "quad").is(state().quad); }

}  // namespace

void warn_quad(int ier) {
    const char* text = message(ier);
    if (!text) return;
    // Imported on the first diagnostic that has a text, then kept: the reference is released so
    // that no destructor touches Python at process exit.
    static const py::handle category =
        py::object(py::module_::import("scipy.integrate").attr("IntegrationWarning")).release();
    // A negative return means a warning filter turned the warning into an exception, which has to
    // be thrown on.
    if (PyErr_WarnEx(category.ptr(), text, 1) < 0) throw py::error_already_set();
}

bool to_infinity(py::handle borne) { return PyNum(borne) <= 0; }

// found is an empty object after a native run, so native is tested before any indexing.
py::object QuadOutcome::value() const {
    return native ? py::object(py::float_(native->value)) : py::object(found[py::int_(0)]);
}

py::object QuadOutcome::error() const {
    return native ? py::object(py::float_(native->abserr)) : py::object(found[py::int_(1)]);
}

QuadOutcome module_quad(bool infinite, py::handle borne, quadrature::Integrand native,
                        FunctionRef<py::object()> python) {
    const FatigueState& st = state();
    // quad is looked up before np.inf, the order in which Python evaluates the call, so if both
    // are missing the error is the one for quad.
    py::object quad = st.integrate_name.get().attr("quad");
    py::object f;
    // The Python callable is built only for a foreign quad; a run of the native port never pays
    // for it.
    if (!quad.is(st.quad)) f = python();
    py::object upper =
        infinite ? py::object(st.np_name.get().attr("inf")) : py::reinterpret_borrow<py::object>(borne);
    if (f) return {std::nullopt, quad(f, 0, upper)};
    // scipy converts its bounds with float(); a bound it would refuse is left to it.
    const std::optional<double> b = real_within(upper, std::numeric_limits<long long>::max());
    if (!b) return {std::nullopt, quad(python(), 0, upper)};
    const quadrature::Result r = quadrature::quad(native, 0.0, *b);
    // If the warning is raised as an exception, the computed result is dropped with it.
    warn_quad(r.ier);
    return {r, py::object()};
}

// An empty result means that no native run is possible, never infinity. With scipy's quad in
// place, 150 comes back as 150, and an empty borne becomes the current np.inf.
std::optional<double> scipy_upper(std::optional<double> borne) {
    if (!quad_is_scipys()) return std::nullopt;
    if (borne) return borne;
    return plain_inf();
}

}  // namespace brantel::acier
