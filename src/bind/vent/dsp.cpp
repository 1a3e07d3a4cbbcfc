// brantel.vent.dsp: wind spectra, admittances, transfer function and peak factor.
#include "common/dual_path.hpp"
#include "common/function.hpp"
#include "common/late.hpp"
#include "common/module.hpp"
#include "spectra/wind.hpp"

namespace py = pybind11;
using namespace brantel;

namespace {

// `log` and `exp` are the module's names, looked up at each call.
LateName log_name, exp_name;

const char* const doc_H = "Fonction de transfert d'un oscillateur simple";
const char* const doc_Kaimal =
    "Densité spectrale de puissance des fluctuations\n    longitudinales du vent\n    d'après Kaimal\n    ";
const char* const doc_Adm =
    "Fonction d'admittance pour une plaque perpendiculaire à l'écoulement\n    A aire de la plaque\n    ";
const char* const doc_EN =
    "Densité spectrale de puissance des fluctuations\n    longitudinales du vent\n    EN 1991-1-4\n"
    "    n fréquence\n    sig écart type\n    z0 rugosité\n    z altitude\n    ";
// Adjacent literals are concatenated, so the two pieces end the text with a newline and four
// spaces, as in the other multi-line docstrings.
const char* const doc_Adm_EN =
    "Fonction d'admittance définie dans l'Eurocode 1991-1-4\n    Correspond à (Rh*Rb)**0.5 (cf Annexe B)\n   "
    " ";
const char* const doc_pointe = "Facteur de pointe suivant la formule de Davenport";

// Evaluates a formula of spectra/wind.hpp on the arguments, with the math functions it uses.
template <class Formula, class... A>
py::object evaluate(PyMath math, Formula&& formula, const A&... args) {
    // is_math() is asked on each call, so a `log` or `exp` rebound in the module since the last
    // call is taken into account. The arguments go down as borrowed handles; the by-value
    // py::object parameters of the calling lambdas keep them alive until the result is back.
    return dual_eval(math.is_math(), math, std::forward<Formula>(formula), py::handle(args)...);
}

}  // namespace

PYBIND11_MODULE(dsp, m) {
    ModuleOptions options;
    import_from(m, "scipy", "integrate", "integrate");
    import_from(m, "math", "log", "log");
    import_from(m, "math", "exp", "exp");
    import_as(m, "pylab", "pylab");
    import_as(m, "plt", "matplotlib.pyplot");
    import_as(m, "sys", "sys");
    // Assigned after the imports above have created the attributes. The lambdas below capture
    // nothing and pass the addresses of these two namespace-scope objects, which therefore stay
    // valid for as long as the functions can be called.
    log_name = LateName(m, "log");
    exp_name = LateName(m, "exp");

    def_function(
        m, "H", {param("n"), param("n0"), param("xi")},
        [](py::object n, py::object n0, py::object xi) {
            // An empty PyMath means the formula needs neither `exp` nor `log`, and the lambda
            // ignores its first parameter. The pack forwards the values in the order given, so
            // that order must match the parameters of spectra::H.
            return evaluate({}, [](const auto&, const auto&... x) { return spectra::H(x...); }, n, n0, xi);
        },
        doc_H);
    def_function(
        m, "Kaimal", {param("n"), param("sig"), param("Vm"), param("z")},
        [](py::object n, py::object sig, py::object Vm, py::object z) {
            return evaluate(
                {}, [](const auto&, const auto&... x) { return spectra::Kaimal(x...); }, n, sig, Vm, z);
        },
        doc_Kaimal);
    def_function(
        m, "Adm", {param("n"), param("A"), param("Vm")},
        [](py::object n, py::object A, py::object Vm) {
            return evaluate({}, [](const auto&, const auto&... x) { return spectra::Adm(x...); }, n, A, Vm);
        },
        doc_Adm);
    def_function(
        m, "EN", {param("n"), param("sig"), param("Vm"), param("z"), param("z0")},
        [](py::object n, py::object sig, py::object Vm, py::object z, py::object z0) {
            // The first slot of PyMath is `exp` and the second `log`; the null pointer says EN
            // does not use `exp`. The formula takes the math functions last, after the five
            // numbers, although the lambda receives them first.
            return evaluate(
                {nullptr, &log_name},
                [](const auto& math, const auto&... x) { return spectra::EN(x..., math); }, n, sig, Vm, z,
                z0);
        },
        doc_EN);
    def_function(
        m, "Adm_EN", {param("n"), param("b"), param("h"), param("Vm"), param("z"), param("z0")},
        [](py::object n, py::object b, py::object h, py::object Vm, py::object z, py::object z0) {
            // The one formula here given both names, so rebinding either `exp` or `log` in the
            // module concerns it.
            return evaluate(
                {&exp_name, &log_name},
                [](const auto& math, const auto&... x) { return spectra::Adm_EN(x..., math); }, n, b, h, Vm,
                z, z0);
        },
        doc_Adm_EN);
    def_function(
        m, "pointe", {param("n0"), param("T")},
        [](py::object n0, py::object T) {
            return evaluate(
                {nullptr, &log_name},
                [](const auto& math, const auto&... x) { return spectra::pointe(x..., math); }, n0, T);
        },
        doc_pointe);

    // doctest looks in a module's __test__ for extra examples; an empty dict offers none.
    m.attr("__test__") = py::dict();
}
