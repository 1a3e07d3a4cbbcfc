// deformations: the strain plane that gives the resultants (N, Mx, My), by minimising the
// squared distance of equilibre's resultants to them with scipy's Nelder-Mead.
//
// When the minimiser, equilibre, int_seg and every law are still the package's own and the
// targets plain numbers, the same Nelder-Mead runs in the core on the same objective, with the
// same iterates bit for bit (numpy decides the order of tied vertices, as it does in scipy).
// Anything the core cannot vouch for goes to scipy with the objective below.
#include <vector>

#include "common/errors.hpp"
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
        py::object reached = n.equilibre.is_native(f) ? equilibre(courby, courbx, epsm, toles, lois, py::bool_(false))
                                                      : f(courby, courbx, epsm, toles, lois);
        auto [Ne, Mxe, Mye] = unpack<3>(reached);
        return section::squared_distance(PyNum(Ne), PyNum(Mxe), PyNum(Mye), PyNum(N), PyNum(Mx), PyNum(My),
                                         kind == Kind::Deviee)
            .object();
    }
};

// A float or an int, exactly, for the targets: a float subclass would bring its own arithmetic.
std::optional<double> exact_number(py::handle x) {
    if (!PyFloat_CheckExact(x.ptr()) && !PyLong_CheckExact(x.ptr())) return std::nullopt;
    return plain_number(x);
}

bool minimizer_is_scipys() {
    const Names& n = names();
    if (!still_native(n.scipy)) return false;
    py::object optimize = py::getattr(n.scipy.get(), "optimize", py::none());
    return !optimize.is_none() && py::getattr(optimize, "minimize", py::none()).is(n.minimize);
}

// numpy.argsort of the objective values, for the orders that ties leave to numpy.
void numpy_argsort(std::span<const double> f, std::span<int> order) {
    static py::handle argsort = py::object(py::module_::import("numpy").attr("argsort")).release();
    py::object idx = argsort(to_array(std::vector<double>(f.begin(), f.end())));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = idx[py::int_(i)].cast<int>();
}

struct Solution {
    py::object x;      // the minimiser's solution vector
    bool success;      // the minimiser's own report
    py::object value;  // the objective once more at x
};

// The core run, or std::nullopt when something is not the package's own or a law would raise.
std::optional<Solution> native_run(Kind kind, const Objective& obj) {
    if (!still_native(names().equilibre) || !still_native(names().int_seg) || !minimizer_is_scipys())
        return std::nullopt;
    auto N = exact_number(obj.N), Mx = exact_number(obj.Mx), My = exact_number(obj.My);
    if (!N || !Mx || !My) return std::nullopt;
    auto sec = native_section(obj.toles, obj.lois);
    if (!sec) return std::nullopt;
    const bool deviee = kind == Kind::Deviee;
    auto f = [&](std::span<const double> x) {
        const section::Plane plane = deviee ? section::Plane{x[0], x[1], x[2]} : section::Plane{0.0, x[0], x[1]};
        const section::Resultants r = sec->resultants(plane);
        if (r.edges == 0) throw laws::Fault();  // integer zeros: left to the interpreter's arithmetic
        return section::squared_distance(r.sums.n, r.sums.mx, r.sums.my, *N, *Mx, *My, deviee);
    };
    try {
        optimize::NelderMeadResult res = optimize::nelder_mead(f, initial_simplex(kind), {}, numpy_argsort);
        return Solution{to_array(res.x), res.success(), py::float_(f(res.x))};
    } catch (const laws::Fault&) {
        return std::nullopt;
    }
}

Solution scipy_run(Kind kind, py::object objective) {
    using namespace pybind11::literals;
    py::list initial = as_list(initial_simplex(kind));
    py::object minimize = names().scipy.get().attr("optimize").attr("minimize");
    py::dict options;
    options["initial_simplex"] = initial;
    py::object res = minimize(objective, "x0"_a = initial[0], "options"_a = options, "method"_a = "Nelder-Mead");
    py::object success = res.attr("success");
    const int differs = PyObject_RichCompareBool(success.ptr(), Py_True, Py_NE);
    if (differs < 0) throw py::error_already_set();
    if (differs) return {py::none(), false, py::none()};
    py::object x = res.attr("x");
    return {x, true, objective(x)};
}

[[noreturn]] void not_found() { raise(PyExc_NameError, "Equilibre non trouvé"); }

bool equals(py::handle a, const char* text) {
    const int r = PyObject_RichCompareBool(a.ptr(), py::str(text).ptr(), Py_EQ);
    if (r < 0) throw py::error_already_set();
    return r != 0;
}

py::object deformations(py::object N, py::object Mx, py::object My, py::object toles, py::object lois, py::object tol,
                        py::object type) {
    Kind kind;
    if (equals(type, "deviee")) {
        kind = Kind::Deviee;
    } else if (equals(type, "simple")) {
        kind = Kind::Simple;
    } else {
        raise(PyExc_UnboundLocalError, "local variable 'f' referenced before assignment");
    }
    const Objective objective{kind, N, Mx, My, toles, lois};
    std::optional<Solution> sol = native_run(kind, objective);
    if (!sol) {
        py::object f = py::cast(objective);
        const bool deviee = kind == Kind::Deviee;
        f.attr("__name__") = deviee ? "fdev" : "fsimp";
        f.attr("__qualname__") = deviee ? "deformations.<locals>.fdev" : "deformations.<locals>.fsimp";
        sol = scipy_run(kind, f);
    }
    if (!sol->success) not_found();
    PyNum root = pow(PyNum(sol->value), 0.5);
    const int below = PyObject_RichCompareBool(root.ptr(), tol.ptr(), Py_LT);
    if (below < 0) throw py::error_already_set();
    if (!below) not_found();
    if (kind == Kind::Deviee) return sol->x;
    py::list plane;
    plane.append(0);
    plane.append(sol->x[py::int_(0)]);
    plane.append(sol->x[py::int_(1)]);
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

    m.def("deformations", &deformations, py::arg("N"), py::arg("Mx"), py::arg("My"), py::arg("toles"), py::arg("lois"),
          py::arg("tol") = 0.001, py::arg("type") = "deviee");
}

}  // namespace cara

}  // namespace brantel
