// deformations: the strain plane that gives the resultants (N, Mx, My), by minimising the
// squared distance of equilibre's resultants to them with scipy's Nelder-Mead, resumed with
// tighter tolerances when the first run stops short of the tolerance on the residual.
//
// When the minimiser, equilibre, int_seg and every law are still the package's own and the
// targets plain numbers, the same Nelder-Mead runs in the core on the same objective, with the
// same iterates bit for bit (numpy decides the order of tied vertices, as it does in scipy).
// Anything the core cannot vouch for goes to scipy with the objective below.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "common/compare.hpp"
#include "common/errors.hpp"
#include "common/function.hpp"
#include "common/number.hpp"
#include "common/tables.hpp"
#include "laws/law.hpp"
#include "optimize/nelder_mead.hpp"
#include "section/cara/cara.hpp"
#include "section/cara/native_section.hpp"
#include "section/cara/unpack.hpp"
#include "section/objective.hpp"

namespace brantel {

// x ** 2 with the integer 2, for the objective on the caller's numbers.
inline PyNum square(const PyNum& x) { return pow(x, 2); }

namespace cara {

namespace {

enum class Kind { Deviee, Simple };

// The size of the initial simplex around the unstrained plane.
constexpr double eps0 = 1e-4;

std::vector<std::vector<double>> initial_simplex(Kind kind) {
    const double e = eps0;
    if (kind == Kind::Deviee) return {{e, e, e}, {-e, e, -e}, {e, -e, -e}, {-e, -e, e}};
    return {{e, e}, {e, -e}, {-e, -e}};
}

py::list as_list(const std::vector<std::vector<double>>& simplex) {
    py::list out;
    for (const auto& v : simplex) {
        py::list vertex;
        for (double x : v) vertex.append(x);
        out.append(vertex);
    }
    return out;
}

// fdev / fsimp of one call: the squared distance between equilibre's resultants for the
// trial plane x and the targets, with the interpreter's arithmetic.
struct Objective {
    Kind kind;
    py::object N, Mx, My, toles, lois;

    py::object operator()(py::handle x) const {
        py::object courby, courbx, epsm;
        if (kind == Kind::Deviee) {
            courby = x[py::int_(0)];
            courbx = x[py::int_(1)];
            epsm = x[py::int_(2)];
        } else {
            courby = py::int_(0);
            courbx = x[py::int_(0)];
            epsm = x[py::int_(1)];
        }
        const Names& n = names();
        py::object f = n.equilibre.get();
        py::object reached = n.equilibre.is_native(f)
                                 ? equilibre(courby, courbx, epsm, toles, lois, py::bool_(false))
                                 : f(courby, courbx, epsm, toles, lois);
        auto [Ne, Mxe, Mye] = unpack<3>(reached);
        return section::squared_distance(PyNum(Ne), PyNum(Mxe), PyNum(Mye), PyNum(N), PyNum(Mx), PyNum(My),
                                         kind == Kind::Deviee)
            .object();
    }
};

// A float or an int, exactly, for the targets: a float subclass would bring its own arithmetic.
std::optional<double> exact_number(py::handle x) { return real_within(x, exact_int_limit); }

bool minimizer_is_scipys() {
    const Names& n = names();
    if (!n.scipy.still_native()) return false;
    py::object optimize = py::getattr(n.scipy.get(), "optimize", py::none());
    return !optimize.is_none() && py::getattr(optimize, "minimize", py::none()).is(n.minimize);
}

// numpy.argsort of the objective values, for the orders that ties leave to numpy.
void numpy_argsort(std::span<const double> f, std::span<int> order) {
    static py::handle argsort = py::object(py::module_::import("numpy").attr("argsort")).release();
    py::object idx = argsort(to_array(std::vector<double>(f.begin(), f.end())));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = idx[py::int_(i)].cast<int>();
}

using Simplex = std::vector<std::vector<double>>;

struct Solution {
    py::object x;               // the minimiser's solution vector, as deformations returns it
    std::vector<double> point;  // its coordinates, where a resumed run starts
    bool success;               // the minimiser's own report
};

// The settings of one run: none for the first (scipy's defaults), tighter ones when resumed.
using Tolerances = std::optional<section::RefineTolerances>;

// The core's Nelder-Mead on the core's objective, with the iterates scipy would make.
struct NativeRunner {
    optimize::Objective f;

    Solution run(const Simplex& simplex, const Tolerances& tight) const {
        optimize::NelderMeadOptions options;
        if (tight) {
            options.xatol = tight->xatol;
            options.fatol = tight->fatol;
        }
        optimize::NelderMeadResult res = optimize::nelder_mead(f, simplex, options, numpy_argsort);
        return {to_array(res.x), res.x, res.success()};
    }
    py::object value(const Solution& s) const { return py::float_(f(s.point)); }
};

// scipy.optimize.minimize as the module finds it, on the interpreter-level objective.
struct ScipyRunner {
    py::object objective;

    Solution run(const Simplex& simplex, const Tolerances& tight) const {
        using namespace pybind11::literals;
        py::list vertices = as_list(simplex);
        py::object minimize = names().scipy.get().attr("optimize").attr("minimize");
        py::dict options;
        if (tight) {
            options["xatol"] = tight->xatol;
            options["fatol"] = tight->fatol;
        }
        options["initial_simplex"] = vertices;
        py::object res =
            minimize(objective, "x0"_a = vertices[0], "options"_a = options, "method"_a = "Nelder-Mead");
        py::object success = res.attr("success");
        const bool differs = py_compare(success, Py_True, Py_NE);
        py::object x = res.attr("x");
        return {x, {}, !differs};
    }
    py::object value(const Solution& s) const { return objective(s.x); }
};

// The acceptance test: the residual norm, value ** 0.5, strictly below tol.
bool accepted(py::handle value, py::handle tol) {
    return py_compare(pow(PyNum(value), 0.5).object(), tol, Py_LT);
}

// The run's coordinates, read only when a run is resumed from it.
const std::vector<double>& point(Solution& s) {
    if (s.point.empty()) s.point = to_doubles(s.x);
    return s.point;
}

[[noreturn]] void not_found() { raise(PyExc_NameError, "Equilibre non trouvé"); }

// The minimiser's first run as scipy's defaults leave it. Where that run stops above tol (the
// defaults are coarse for strains of order 1e-3 and a squared distance), the search resumes
// from its best plane with the same simplex shape and tighter tolerances while the distance
// keeps falling; a tol of zero or less can never be met and is not worked for.
template <class Runner>
py::object search(const Runner& runner, Kind kind, py::handle tol) {
    const Simplex initial = initial_simplex(kind);
    Solution best = runner.run(initial, std::nullopt);
    py::object value;
    if (best.success) {
        value = runner.value(best);
        if (accepted(value, tol)) return best.x;
    }
    if (!py_compare(tol, py::int_(0), Py_GT)) not_found();
    const Tolerances tight = section::refine_tolerances(as_double(tol));
    if (!value) value = runner.value(best);
    // A distance that is not a number ranks last, so that any number after it is progress.
    auto rank = [](py::handle v) {
        const double d = as_double(v);
        return std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
    };
    double lowest = rank(value);
    for (int k = 0; k < section::refine_restarts; ++k) {
        Solution next = runner.run(optimize::moved_simplex(point(best), initial), tight);
        value = runner.value(next);
        if (accepted(value, tol)) return next.x;
        const double d = rank(value);
        if (!(d < lowest)) break;
        lowest = d;
        best = std::move(next);
    }
    not_found();
}

// The search on the core, or std::nullopt when something is not the package's own or a law
// would raise.
std::optional<py::object> native_search(Kind kind, const Objective& obj, py::handle tol) {
    if (!names().equilibre.still_native() || !names().int_seg.still_native() || !minimizer_is_scipys())
        return std::nullopt;
    auto N = exact_number(obj.N), Mx = exact_number(obj.Mx), My = exact_number(obj.My);
    if (!N || !Mx || !My) return std::nullopt;
    section::Section sec;
    if (!read_section(obj.toles, obj.lois, sec)) return std::nullopt;
    const bool deviee = kind == Kind::Deviee;
    auto f = [&](std::span<const double> x) {
        const section::Plane plane =
            deviee ? section::Plane{x[0], x[1], x[2]} : section::Plane{0.0, x[0], x[1]};
        const section::Resultants r = sec.resultants(plane);
        if (r.edges == 0) throw laws::Fault();  // integer zeros: left to the interpreter's arithmetic
        return section::squared_distance(r.sums.n, r.sums.mx, r.sums.my, *N, *Mx, *My, deviee);
    };
    try {
        return search(NativeRunner{f}, kind, tol);
    } catch (const laws::Fault&) {
        return std::nullopt;
    }
}

bool equals(py::handle a, const char* text) { return py_compare(a, py::str(text), Py_EQ); }

py::object deformations(py::object N, py::object Mx, py::object My, py::object toles, py::object lois,
                        py::object tol, py::object type) {
    Kind kind;
    if (equals(type, "deviee")) {
        kind = Kind::Deviee;
    } else if (equals(type, "simple")) {
        kind = Kind::Simple;
    } else {
        raise(PyExc_UnboundLocalError, "local variable 'f' referenced before assignment");
    }
    const Objective objective{kind, N, Mx, My, toles, lois};
    std::optional<py::object> sol = native_search(kind, objective, tol);
    if (!sol) {
        py::object f = py::cast(objective);
        const bool deviee = kind == Kind::Deviee;
        f.attr("__name__") = deviee ? "fdev" : "fsimp";
        f.attr("__qualname__") = deviee ? "deformations.<locals>.fdev" : "deformations.<locals>.fsimp";
        sol = search(ScipyRunner{f}, kind, tol);
    }
    if (kind == Kind::Deviee) return *sol;
    py::list plane;
    plane.append(0);
    plane.append((*sol)[py::int_(0)]);
    plane.append((*sol)[py::int_(1)]);
    return plane;
}

}  // namespace

void bind_deformations(py::module_& m) {
    // The objectives are callables of one argument x; each instance carries the names of the
    // local function it stands for.
    // The class is no name of the module: it is held here for the life of the process.
    py::class_<Objective> cls(m, "_deformations_objective", py::dynamic_attr());
    cls.def("__call__", &Objective::operator(), py::arg("x"));
    cls.inc_ref();
    py::delattr(m, "_deformations_objective");

    def_function(m, "deformations",
                 {param("N"), param("Mx"), param("My"), param("toles"), param("lois"), param("tol", 0.001),
                  param("type", "deviee")},
                 &deformations);
}

}  // namespace cara

}  // namespace brantel
