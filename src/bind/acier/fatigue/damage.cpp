// endom and Etot, and Dirlik.integrale: the quadratures of the module. Each runs entirely in
// C++ when every model is the module's own; otherwise it makes, through the interpreter, the
// calls a Python body would make, in the same order, around the same native quadrature.
#include "fatigue/damage.hpp"

#include <array>
#include <functional>
#include <limits>

#include "acier/fatigue/native.hpp"
#include "acier/fatigue/quad.hpp"
#include "acier/fatigue/state.hpp"
#include "common/compare.hpp"
#include "common/errors.hpp"
#include "common/function.hpp"

namespace brantel::acier {
namespace {

const char* const doc_endom =
    "Calcul de l'endommagement à la vitesse U sur la période T\n"
    "    pour les étendues de contraintes entre 0 et borne [MPa]";
const char* const doc_Etot = "Calcul de l'endommagement total.\n    T en années";

// The integrands handed to a caller's quad: callables of one argument, each carrying the
// names of the local function of the written code it stands for.
struct Integrand {
    std::function<py::object(py::handle)> body;
    py::object operator()(py::handle x) const { return body(x); }
};

py::object integrand(const char* name, const char* qualname, std::function<py::object(py::handle)> body) {
    py::object f = py::cast(Integrand{std::move(body)});
    f.attr("__name__") = name;
    f.attr("__qualname__") = qualname;
    return f;
}

// compute(density, warnings) over the law's density with the GIL released, its quadrature
// warnings issued once the GIL is back; nothing when a value leaves the plain floats.
template <class Compute>
std::optional<double> without_gil(const NativeLaw& law, Compute&& compute) {
    DeferredWarnings warnings;
    double value = 0.0;
    try {
        py::gil_scoped_release nogil;
        value =
            law.visit([&](const auto& density) { return static_cast<double>(compute(density, warnings)); });
    } catch (const NotPlainFloat&) {
        return std::nullopt;
    }
    warnings.emit();
    return value;
}

// The upper bound `borne` as a native run reads it, when the module's quad is scipy's: the
// value of np.inf where the written code integrates to it.
std::optional<std::optional<double>> native_upper(py::handle borne) {
    const auto bound = native_bound(borne);
    if (!bound) return std::nullopt;
    const std::optional<double> upper = scipy_upper(*bound);
    if (!upper) return std::nullopt;
    return std::make_optional(upper);
}

// The damage integral over the stress ranges for the module's own law and detail.
std::optional<double> damage_native(py::handle sig, py::handle T, py::handle etendue, py::handle detail,
                                    py::handle borne) {
    if (!PyFloat_CheckExact(sig.ptr()) || !state().math().is_math()) return std::nullopt;
    const auto law = native_law(etendue);
    const auto curve = native_curve(detail);
    const auto period = plain_value(T);
    const auto bound = native_upper(borne);
    if (!law || !curve || !period || !bound) return std::nullopt;
    const Strict deviation = PyFloat_AS_DOUBLE(sig.ptr());  // read while the GIL is held
    return without_gil(*law, [&](const auto& density, DeferredWarnings& warnings) {
        return fatigue::damage<Strict>(deviation, *period, density, law->n, *curve, *bound, warnings);
    });
}

// f(DS) of the written code: 0 (the integer) where the detail does not fail, else
// etendue.p(DS, sig) / detail.wohler(DS) * T * etendue.n.
py::object damage_integrand(py::handle DS, py::handle sig, py::handle T, py::handle etendue,
                            py::handle detail) {
    const py::object N = detail.attr("wohler")(DS);
    if (!(PyNum(N) > 0)) return py::int_(0);
    const py::object p = etendue.attr("p")(DS, sig);
    const py::object N2 = detail.attr("wohler")(DS);
    const PyNum r = PyNum(p) / PyNum(N2) * PyNum(T);
    const py::object n = etendue.attr("n");
    return (r * PyNum(n)).object();
}

py::object damage_generic(py::handle sig, py::handle T, py::handle etendue, py::handle detail,
                          py::handle borne) {
    auto f = [&](double x) -> double {
        return as_double(damage_integrand(py::float_(x), sig, T, etendue, detail));
    };
    auto python = [&]() -> py::object {
        py::object keep_sig = py::reinterpret_borrow<py::object>(sig),
                   keep_T = py::reinterpret_borrow<py::object>(T);
        py::object keep_law = py::reinterpret_borrow<py::object>(etendue);
        py::object keep_detail = py::reinterpret_borrow<py::object>(detail);
        return integrand("f", "endom.<locals>.f", [=](py::handle DS) {
            return damage_integrand(DS, keep_sig, keep_T, keep_law, keep_detail);
        });
    };
    return module_quad(to_infinity(borne), borne, f, python).value();
}

py::object endom(py::handle U, py::handle T, py::handle a, py::handle etendue, py::handle detail,
                 py::handle borne, py::handle alpha) {
    const py::object sig = (PyNum(a) * pow(PyNum(U), PyNum(alpha))).object();
    if (PyNum(U) == 0) return py::int_(0);
    if (const auto value = damage_native(sig, T, etendue, detail, borne)) return py::float_(*value);
    return damage_generic(sig, T, etendue, detail, borne);
}

std::optional<double> Etot_native(py::handle T, py::handle a, py::handle etendue, py::handle detail,
                                  py::handle vent, py::handle borneDS, py::handle borneU, py::handle alpha) {
    const FatigueState& st = state();
    if (!st.endom_name.still_native()) return std::nullopt;
    if (!st.math().is_math()) return std::nullopt;
    const auto law = native_law(etendue);
    const auto curve = native_curve(detail);
    const auto wind = native_wind(vent);
    const auto years = plain_value(T), coefficient = plain_value(a), exponent = plain_value(alpha);
    const auto boundDS = native_upper(borneDS), boundU = native_upper(borneU);
    if (!law || !curve || !wind || !years || !coefficient || !exponent || !boundDS || !boundU)
        return std::nullopt;
    return without_gil(*law, [&](const auto& density, DeferredWarnings& warnings) {
        return fatigue::Etot<Strict>(*years, *coefficient, density, law->n, *curve, *wind, *boundDS, *boundU,
                                     *exponent, warnings);
    });
}

// edu(U) of the written code: endom (found by its name) at U over T years, times vent.p(U).
py::object wind_integrand(py::handle U, py::handle T, py::handle a, py::handle etendue, py::handle detail,
                          py::handle vent, py::handle borneDS, py::handle alpha) {
    const FatigueState& st = state();
    const py::object Ts = (PyNum(T) * 365.25 * 24 * 60 * 60).object();
    const py::object function = st.endom_name.get();
    const py::object D = function.is(st.endom) ? endom(U, Ts, a, etendue, detail, borneDS, alpha)
                                               : function(U, Ts, a, etendue, detail, borneDS, alpha);
    const py::object p = vent.attr("p")(U);
    return (PyNum(D) * PyNum(p)).object();
}

py::object Etot_generic(py::handle T, py::handle a, py::handle etendue, py::handle detail, py::handle vent,
                        py::handle borneDS, py::handle borneU, py::handle alpha) {
    auto edu = [&](double x) -> double {
        return as_double(wind_integrand(py::float_(x), T, a, etendue, detail, vent, borneDS, alpha));
    };
    auto python = [&]() -> py::object {
        std::array<py::object, 7> kept;
        py::handle given[7] = {T, a, etendue, detail, vent, borneDS, alpha};
        for (int i = 0; i < 7; ++i) kept[i] = py::reinterpret_borrow<py::object>(given[i]);
        return integrand("edu", "Etot.<locals>.edu", [kept](py::handle U) {
            return wind_integrand(U, kept[0], kept[1], kept[2], kept[3], kept[4], kept[5], kept[6]);
        });
    };
    return module_quad(to_infinity(borneU), borneU, edu, python).value();
}

// n**m * spectre(n), the power taken before spectre is called.
py::object moment_integrand(py::handle n, int m, py::handle spectre) {
    const py::object power =
        dual_eval(true, PyMath{}, [m](const auto&, const auto& x) { return pow(x, m); }, n);
    const py::object s = spectre(n);
    if (PyFloat_CheckExact(power.ptr()) && PyFloat_CheckExact(s.ptr()))
        return py::float_(as_double(power) * as_double(s));
    return (PyNum(power) * PyNum(s)).object();
}

}  // namespace

py::list integrale(py::handle spectre) {
    py::list moments;
    for (int m = 0; m < 5; ++m) {
        auto g = [&](double x) -> double { return as_double(moment_integrand(py::float_(x), m, spectre)); };
        auto python = [&]() -> py::object {
            py::object keep = py::reinterpret_borrow<py::object>(spectre);
            return integrand("<lambda>", "Dirlik.integrale.<locals>.<lambda>",
                             [m, keep](py::handle n) { return moment_integrand(n, m, keep); });
        };
        const QuadOutcome res = module_quad(true, py::handle(), g, python);
        if (!py_compare(res.error(), py::float_(1e-05), Py_LT))
            raise(PyExc_ValueError, "Intégration imprécise de la DSP");
        moments.append(res.value());
    }
    return moments;
}

void define_functions(py::module_& m) {
    FatigueState& st = state();
    // The class is no name of the module: it is held here for the life of the process.
    py::class_<Integrand> cls(m, "_fatigue_integrand", py::dynamic_attr());
    cls.def("__call__", &Integrand::operator(), py::arg("x"));
    cls.inc_ref();
    py::delattr(m, "_fatigue_integrand");

    def_function(
        m, "endom",
        {param("U"), param("T"), param("a"), param("etendue"), param("detail"), param("borne", 0),
         param("alpha", 2)},
        [](py::object U, py::object T, py::object a, py::object etendue, py::object detail, py::object borne,
           py::object alpha) { return endom(U, T, a, etendue, detail, borne, alpha); },
        doc_endom);
    st.endom = py::object(m.attr("endom")).release();
    def_function(
        m, "Etot",
        {param("T"), param("a"), param("etendue"), param("detail"), param("vent"), param("borneDS", 0),
         param("borneU", 0), param("alpha", 2)},
        [](py::object T, py::object a, py::object etendue, py::object detail, py::object vent,
           py::object borneDS, py::object borneU, py::object alpha) {
            if (const auto value = Etot_native(T, a, etendue, detail, vent, borneDS, borneU, alpha)) {
                return py::object(py::float_(*value));
            }
            return Etot_generic(T, a, etendue, detail, vent, borneDS, borneU, alpha);
        },
        doc_Etot);
}

}  // namespace brantel::acier
