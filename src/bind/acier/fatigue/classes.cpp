// The classes of brantel.acier.fatigue: plain classes (made as a class statement makes them)
// whose methods are written in C++ on the formulas of the core.
#include <string>
#include <type_traits>
#include <vector>

#include "acier/fatigue/state.hpp"
#include "common/errors.hpp"
#include "common/pyclass.hpp"
#include "fatigue/ranges.hpp"
#include "fatigue/sn_curve.hpp"
#include "fatigue/weibull.hpp"

namespace brantel::acier {
namespace {

// Builds the Python classes for the detail category, the stress-range laws and the wind law, and
// evaluates their methods with the core's formulas. A constructor stores its parameters or moments
// as ordinary instance attributes, and the methods read these back at each call, so a later change
// to an attribute shows in the next result. The evaluations go through dual_eval with generic
// lambdas, whose number type is taken from the arguments. The created classes and several of their
// functions are also kept in the shared FatigueState, which the moment computation consults to
// recognise the original integrale.
template <class X>
using number_t = std::remove_cvref_t<X>;

// The newlines and indents inside these texts are part of the docstrings that Python shows, so
// reflowing them changes what help() prints.
const char* const doc_wohler =
    "Nombre de cycle limite pour une étendue de contraintes DS donnée.\n"
    "        m1 pente entre 0 et 2e6 cycles\n"
    "        m2 pente au delà de 2e6 cycles\n"
    "        DSc catégorie de détail (limite à Nc cycles)\n"
    "        Nc Nombre de cycles pour la définition de la catégorie de détail\n"
    "        Nd Nombre de cycle au changement de pente (limite de fatigue à amplitude constante)\n"
    "        Nl Nombre de cycles à la limite de troncature\n"
    "        ";
const char* const doc_dirlik_p =
    "\n        Densité de probabilité de l'étendue de contraintes DS\n"
    "        établie empiriquement par Dirlik.\n"
    "        \n"
    "        sig écart type du processus de contraintes\n"
    "        (=m0**0.5 si il n'y a pas de mise à l'échelle à faire)\n"
    "        \n"
    "        moments = moments de la densité spectrale de puissance du processus\n"
    "        de contraintes\n"
    "        integrale{n**i x S(n)dn}{0 - +infinie} pour i = 1, ... 4\n"
    "        ";
const char* const doc_bendat_p =
    "\n        Densité de probabilité de l'étendue de contraintes d'après Bendat\n"
    "        pour un processus à bande étroite.\n"
    "        \n"
    "        sig écart type du processus de contraintes\n"
    "        ";

// `a, b, c, d, e = values`, with the interpreter's errors.
std::vector<py::object> unpack(py::handle values, size_t count) {
    PyObject* it = PyObject_GetIter(values.ptr());
    if (!it) {
        // Only a TypeError is replaced by the unpacking message; another exception raised by the
        // object's own __iter__ reaches the caller as it is.
        if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
        PyErr_Clear();
        raise(PyExc_TypeError,
              std::string("cannot unpack non-iterable ") + Py_TYPE(values.ptr())->tp_name + " object");
    }
    py::object iterator = py::reinterpret_steal<py::object>(it);
    std::vector<py::object> items;
    // Reads at most one item more than wanted: with count = 5 the loop stops after a sixth item.
    // That is enough to detect a surplus, and an endless iterator still terminates.
    while (items.size() <= count) {
        PyObject* item = PyIter_Next(iterator.ptr());
        if (!item) {
            // PyIter_Next returns null both at the end and on failure; only the pending exception
            // tells the two apart.
            if (PyErr_Occurred()) throw py::error_already_set();
            break;
        }
        items.push_back(py::reinterpret_steal<py::object>(item));
    }
    if (items.size() < count) {
        raise(PyExc_ValueError, "not enough values to unpack (expected " + std::to_string(count) + ", got " +
                                    std::to_string(items.size()) + ")");
    }
    if (items.size() > count) {
        raise(PyExc_ValueError, "too many values to unpack (expected " + std::to_string(count) + ")");
    }
    return items;
}

py::object item(py::handle sequence, int index) { return sequence[py::int_(index)]; }

// Detail ---------------------------------------------------------------------------------

py::object wohler(py::handle self, py::handle DS) {
    py::object DSC = self.attr("DSC"), Nc = self.attr("Nc"), m1 = self.attr("m1");
    py::object Nd = self.attr("Nd"), m2 = self.attr("m2"), Nl = self.attr("Nl");
    // The curve needs no exp or other math function, hence the unnamed first parameter, the
    // default PyMath and a plain true where the densities pass math.is_math().
    return dual_eval(
        true, PyMath{},
        [](const auto&, const auto& m1, const auto& m2, const auto& DSC, const auto& Nc, const auto& Nd,
           const auto& Nl, const auto& DS) {
            using T = number_t<decltype(DS)>;
            return fatigue::SNCurve<T>::make(m1, m2, DSC, Nc, Nd, Nl).cycles(DS);
        },
        m1, m2, DSC, Nc, Nd, Nl, DS);
}

// Stress-range laws ------------------------------------------------------------------------

// Moments through the class's `integrale` as the module's name `cls_name` finds it now.
py::object moments_of(const LateName& cls_name, py::handle spectre) {
    py::object function = cls_name.get().attr("integrale");
    // While the class still leads to the function registered in define_classes, the C++ integrale
    // is called directly; a replacement set on the class or in a subclass bound to that name is
    // called as a Python function instead.
    if (function.is(state().integrale)) return integrale(spectre);
    return function(spectre);
}

// n = (moments[4] / moments[2])**0.5, the moments read back from the instance.
void set_moments(py::handle self, py::object moments) {
    self.attr("moments") = std::move(moments);
    // Read back rather than reused, so that a subclass which intercepts the attribute decides
    // which moments n is made from.
    py::object m = self.attr("moments");
    py::object m4 = item(m, 4), m2 = item(m, 2);
    // With moments[2] = 4 and moments[4] = 36, n is (36 / 4)**0.5 = 3. PyNum keeps the arithmetic
    // on Python objects, so their own operators and errors apply.
    self.attr("n") = pow(PyNum(m4) / PyNum(m2), 0.5).object();
}

py::object dirlik_p(py::handle self, py::handle DS, py::handle sig) {
    // Exactly five moments are required, although m[3] is not passed on to the density.
    std::vector<py::object> m = unpack(self.attr("moments"), 5);
    const PyMath math = state().math();
    return dual_eval(
        math.is_math(), math,
        [](const auto& math, const auto& m0, const auto& m1, const auto& m2, const auto& m4, const auto& DS,
           const auto& sig) {
            using T = number_t<decltype(DS)>;
            using M = number_t<decltype(math)>;
            // m0 is used twice: once with the other moments to make the shape, and once by the law
            // itself.
            const fatigue::DirlikDensity<T, M> law{fatigue::DirlikShape<T>::make(m0, m1, m2, m4), m0, math};
            return law.p(DS, sig);
        },
        m[0], m[1], m[2], m[4], DS, sig);
}

// Shared by Bendat, which passes a null handle for lam, and Holmes, which passes its attribute.
// Null means that there is no lam at all; a Python None is a non-null handle and takes the second
// branch as a value.
py::object narrow_band_p(py::handle lam, py::handle DS, py::handle sig) {
    const PyMath math = state().math();
    auto density = [](const auto& math, const auto& DS, const auto& sig, auto lam) {
        using T = number_t<decltype(DS)>;
        using M = number_t<decltype(math)>;
        return fatigue::NarrowBandDensity<T, M>{lam, math}.p(DS, sig);
    };
    if (!lam) {
        return dual_eval(
            math.is_math(), math,
            [&](const auto& math, const auto& DS, const auto& sig) {
                // The empty optional has to name its number type, since there is no lam here to
                // deduce it from.
                return density(math, DS, sig, std::optional<number_t<decltype(DS)>>());
            },
            DS, sig);
    }
    // lam goes through dual_eval with the other operands, so it reaches the density in the number
    // type chosen for them.
    return dual_eval(
        math.is_math(), math,
        [&](const auto& math, const auto& lam, const auto& DS, const auto& sig) {
            return density(math, DS, sig, std::optional(lam));
        },
        lam, DS, sig);
}

py::object ventm_p(py::handle self, py::handle U) {
    py::object A = self.attr("A"), k = self.attr("k");
    const PyMath math = state().math();
    return dual_eval(
        math.is_math(), math,
        [](const auto& math, const auto& A, const auto& k, const auto& U) {
            using T = number_t<decltype(U)>;
            using M = number_t<decltype(math)>;
            return fatigue::Weibull<T, M>{A, k, math}.p(U);
        },
        A, k, U);
}

// Gives the constructor lambdas the return type py::object, like the other methods, where
// py::none() alone would make it py::none.
py::object none() { return py::none(); }

}  // namespace

// Order matters here: Dirlik must be stored in the state before Holmes names it as its base. The
// module fills the state's late names only after this function returns, so no Dirlik or Holmes
// instance can be built inside it.
void define_classes(py::module_& m) {
    FatigueState& st = state();
    const auto keep = [](py::object o) { return o.release(); };  // held for the process's life

    py::object Detail = make_class(m, "Detail", py::tuple(), "Classe pour définir une catégorie de détail");
    add_method(Detail, "__init__",
               {param("m1", py::int_(3)), param("m2", py::int_(5)), param("DSC", py::int_(50)),
                param("Nc", py::float_(2000000.0)), param("Nd", py::float_(5000000.0)),
                param("Nl", py::float_(100000000.0))},
               [](py::handle self, const std::vector<py::object>& a) {
                   // Must stay in the order of the parameter list above, because a[k] is stored
                   // under names[k].
                   const char* names[] = {"m1", "m2", "DSC", "Nc", "Nd", "Nl"};
                   for (size_t k = 0; k < 6; ++k) self.attr(names[k]) = a[k];
                   return none();
               });
    st.wohler = keep(add_method(
        Detail, "wohler", {param("DS")},
        [](py::handle self, const std::vector<py::object>& a) { return wohler(self, a[0]); }, doc_wohler));
    st.Detail = keep(Detail);

    py::object Dirlik = make_class(m, "Dirlik", py::tuple(), "Etendue de contraintes suivant Dirlik");
    add_method(
        Dirlik, "__init__", {param("spectre")},
        [](py::handle self, const std::vector<py::object>& a) {
            // The class is looked up by its module name and not taken from self, so overriding
            // integrale in a subclass has no effect here unless the name Dirlik is rebound to that
            // subclass.
            set_moments(self, moments_of(state().Dirlik_name, a[0]));
            return none();
        },
        "spectre = fonction");
    // A plain function of the class body: called through the class it takes `spectre` alone;
    // through an instance the instance comes first and the call fails as a def would.
    py::object integrale_fn = make_function("integrale", "Dirlik.integrale", m.attr("__name__"), false,
                                            {param("spectre")}, detail::spread(&integrale),
                                            "n0 fréquences propres optionnelles pour affiner l'intégration");
    // Stored so that moments_of can compare identities; with another object kept here, the direct
    // C++ call would not be chosen.
    st.integrale = keep(set_as_method(Dirlik, "integrale", integrale_fn));
    st.dirlik_p = keep(add_method(
        Dirlik, "p", {param("DS"), param("sig", py::int_(0))},
        [](py::handle self, const std::vector<py::object>& a) { return dirlik_p(self, a[0], a[1]); },
        doc_dirlik_p));
    st.Dirlik = keep(Dirlik);

    py::object Bendat = make_class(m, "Bendat", py::tuple(),
                                   "Etendue de contraintes suivant Bendat\n    n0 fréquence propre");
    add_method(Bendat, "__init__", {param("n0")}, [](py::handle self, const std::vector<py::object>& a) {
        // n0 is kept under the name n, the attribute that the other stress-range laws compute from
        // their moments.
        self.attr("n") = a[0];
        return none();
    });
    // The instance is ignored: the density depends only on DS and sig, and the null handle selects
    // the form without lam.
    st.bendat_p = keep(add_method(
        Bendat, "p", {param("DS"), param("sig", py::int_(0))},
        [](py::handle, const std::vector<py::object>& a) { return narrow_band_p(py::handle(), a[0], a[1]); },
        doc_bendat_p));
    st.Bendat = keep(Bendat);

    // Holmes replaces __init__ and p but inherits integrale, so the lookup through the name Holmes
    // normally ends at the same function as for Dirlik.
    py::object Holmes =
        make_class(m, "Holmes", py::make_tuple(st.Dirlik),
                   "Etendue de contraintes suivant Wirsching and Light\n    décrite par Holmes (§5.6.3)");
    add_method(
        Holmes, "__init__", {param("spectre"), param("m")},
        [](py::handle self, const std::vector<py::object>& a) {
            // Dirlik's __init__ is not called; this sets moments and n in its place.
            set_moments(self, moments_of(state().Holmes_name, a[0]));
            py::object mo = self.attr("moments");
            py::object m2 = item(mo, 2), m0 = item(mo, 0), m4 = item(mo, 4);
            // Computed once, at construction. Assigning new moments later leaves lam as it was,
            // while p reads whatever lam the instance holds at the time of the call.
            self.attr("lam") =
                fatigue::wirsching_light(PyNum(m0), PyNum(m2), PyNum(m4), PyNum(a[1])).object();
            return none();
        },
        "spectre = fonction");
    st.holmes_p = keep(add_method(Holmes, "p", {param("DS"), param("sig", py::int_(0))},
                                  [](py::handle self, const std::vector<py::object>& a) {
                                      py::object lam = self.attr("lam");
                                      return narrow_band_p(lam, a[0], a[1]);
                                  }));
    st.Holmes = keep(Holmes);

    py::object Ventm = make_class(m, "Ventm");
    add_method(
        Ventm, "__init__", {param("A"), param("k")},
        [](py::handle self, const std::vector<py::object>& a) {
            self.attr("A") = a[0];
            self.attr("k") = a[1];
            return none();
        },
        "Paramètres de la loi de Weibull");
    st.ventm_p = keep(add_method(
        Ventm, "p", {param("U")},
        [](py::handle self, const std::vector<py::object>& a) { return ventm_p(self, a[0]); },
        "Densité de probabilité de Weibull\n        de la vitesse moyenne U"));
    st.Ventm = keep(Ventm);
}

}  // namespace brantel::acier
