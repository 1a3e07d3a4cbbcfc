// endom and Etot, and Dirlik.integrale: the quadratures of the module. Each runs entirely in
// C++ when every model is the module's own; otherwise it makes, through the interpreter, the
// calls a Python body would make, in the same order, around the same native quadrature.
#include <limits>

#include "common/function.hpp"
#include "acier/fatigue/native.hpp"
#include "acier/fatigue/quad.hpp"
#include "acier/fatigue/state.hpp"
#include "common/errors.hpp"
#include "fatigue/damage.hpp"

namespace brantel::acier {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

const char* const doc_endom =
    "Calcul de l'endommagement à la vitesse U sur la période T\n"
    "    pour les étendues de contraintes entre 0 et borne [MPa]";
const char* const doc_Etot = "Calcul de l'endommagement total.\n    T en années";

// The value of a quadrature from 0 to `borne` (the interpreter's test `borne <= 0` meaning
// infinity), warning as integrate.quad warns.
double integrate_up_to(quadrature::Integrand f, py::handle borne) {
    const std::optional<double> b = upper_bound(borne);
    return quad_warn(f, 0.0, b ? *b : infinity).value;
}

// compute(density, warnings) over the law's density with the GIL released, its quadrature
// warnings issued once the GIL is back; nothing when a value leaves the plain floats.
template <class Compute>
std::optional<double> without_gil(const NativeLaw& law, Compute&& compute) {
    DeferredWarnings warnings;
    double value = 0.0;
    try {
        py::gil_scoped_release nogil;
        value = law.visit([&](const auto& density) { return static_cast<double>(compute(density, warnings)); });
    } catch (const NotPlainFloat&) {
        return std::nullopt;
    }
    warnings.emit();
    return value;
}

// The damage integral over the stress ranges for the module's own law and detail.
std::optional<double> damage_native(py::handle sig, py::handle T, py::handle etendue, py::handle detail,
                                    py::handle borne) {
    if (!PyFloat_CheckExact(sig.ptr()) || !state().math().is_math()) return std::nullopt;
    const auto law = native_law(etendue);
    const auto curve = native_curve(detail);
    const auto period = plain_value(T);
    const auto bound = native_bound(borne);
    if (!law || !curve || !period || !bound) return std::nullopt;
    const Strict deviation = PyFloat_AS_DOUBLE(sig.ptr());  // read while the GIL is held
    return without_gil(*law, [&](const auto& density, DeferredWarnings& warnings) {
        return fatigue::damage<Strict>(deviation, *period, density, law->n, *curve, *bound, warnings);
    });
}

double damage_generic(py::handle sig, py::handle T, py::handle etendue, py::handle detail, py::handle borne) {
    auto f = [&](double x) -> double {
        const py::float_ DS(x);
        const py::object N = detail.attr("wohler")(DS);
        if (!(PyNum(N) > 0)) return 0.0;
        const py::object p = etendue.attr("p")(DS, sig);
        const py::object N2 = detail.attr("wohler")(DS);
        const PyNum r = PyNum(p) / PyNum(N2) * PyNum(T);
        const py::object n = etendue.attr("n");
        return as_double((r * PyNum(n)).object());
    };
    return integrate_up_to(f, borne);
}

py::object endom(py::handle U, py::handle T, py::handle a, py::handle etendue, py::handle detail, py::handle borne,
                 py::handle alpha) {
    const py::object sig = (PyNum(a) * pow(PyNum(U), PyNum(alpha))).object();
    if (PyNum(U) == 0) return py::int_(0);
    if (const auto value = damage_native(sig, T, etendue, detail, borne)) return py::float_(*value);
    return py::float_(damage_generic(sig, T, etendue, detail, borne));
}

std::optional<double> Etot_native(py::handle T, py::handle a, py::handle etendue, py::handle detail, py::handle vent,
                                  py::handle borneDS, py::handle borneU, py::handle alpha) {
    const FatigueState& st = state();
    if (!st.endom_name.still_native()) return std::nullopt;
    if (!st.math().is_math()) return std::nullopt;
    const auto law = native_law(etendue);
    const auto curve = native_curve(detail);
    const auto wind = native_wind(vent);
    const auto years = plain_value(T), coefficient = plain_value(a), exponent = plain_value(alpha);
    const auto boundDS = native_bound(borneDS), boundU = native_bound(borneU);
    if (!law || !curve || !wind || !years || !coefficient || !exponent || !boundDS || !boundU) return std::nullopt;
    return without_gil(*law, [&](const auto& density, DeferredWarnings& warnings) {
        return fatigue::Etot<Strict>(*years, *coefficient, density, law->n, *curve, *wind, *boundDS, *boundU,
                                     *exponent, warnings);
    });
}

double Etot_generic(py::handle T, py::handle a, py::handle etendue, py::handle detail, py::handle vent,
                    py::handle borneDS, py::handle borneU, py::handle alpha) {
    const FatigueState& st = state();
    auto edu = [&](double x) -> double {
        const py::float_ U(x);
        const py::object Ts = (PyNum(T) * 365.25 * 24 * 60 * 60).object();
        const py::object function = st.endom_name.get();
        const py::object D = function.is(st.endom) ? endom(U, Ts, a, etendue, detail, borneDS, alpha)
                                                   : function(U, Ts, a, etendue, detail, borneDS, alpha);
        const py::object p = vent.attr("p")(U);
        return as_double((PyNum(D) * PyNum(p)).object());
    };
    return integrate_up_to(edu, borneU);
}

}  // namespace

py::list integrale(py::handle spectre) {
    py::list moments;
    for (int m = 0; m < 5; ++m) {
        auto g = [&](double x) -> double {
            const py::float_ n(x);
            // n**m before spectre(n)
            const py::object power = dual_eval(
                true, PyMath{}, [m](const auto&, const auto& n) { return pow(n, m); }, n);
            const py::object s = spectre(n);
            if (PyFloat_CheckExact(s.ptr())) return as_double(power) * as_double(s);
            return as_double((PyNum(power) * PyNum(s)).object());
        };
        const quadrature::Result r = quad_warn(g, 0.0, infinity);
        if (!(r.abserr < 1e-05)) raise(PyExc_ValueError, "Intégration imprécise de la DSP");
        moments.append(py::float_(r.value));
    }
    return moments;
}

void define_functions(py::module_& m) {
    FatigueState& st = state();
    def_function(m, "endom", {param("U"), param("T"), param("a"), param("etendue"), param("detail"), param("borne", 0), param("alpha", 2)}, [](py::object U, py::object T, py::object a, py::object etendue, py::object detail, py::object borne,
           py::object alpha) { return endom(U, T, a, etendue, detail, borne, alpha); }, doc_endom);
    st.endom = py::object(m.attr("endom")).release();
    def_function(m, "Etot", {param("T"), param("a"), param("etendue"), param("detail"), param("vent"), param("borneDS", 0), param("borneU", 0), param("alpha", 2)}, [](py::object T, py::object a, py::object etendue, py::object detail, py::object vent, py::object borneDS,
           py::object borneU, py::object alpha) {
            if (const auto value = Etot_native(T, a, etendue, detail, vent, borneDS, borneU, alpha)) {
                return py::float_(*value);
            }
            return py::float_(Etot_generic(T, a, etendue, detail, vent, borneDS, borneU, alpha));
        }, doc_Etot);
}

}  // namespace brantel::acier
