#include "section/lois/functions.hpp"

#include <optional>

#include "common/compare.hpp"
#include "common/number.hpp"
#include "laws/concrete.hpp"
#include "laws/linear.hpp"
#include "laws/real.hpp"
#include "laws/steel.hpp"
#include "section/lois/pymath.hpp"  // before the formulas: log and copysign on PyNum

namespace brantel::lois {

using laws::Family;
using laws::Real;

namespace {

const char* const names[law_count] = {
    "paraboleRect",
    "paraboleRect_p1",
    "paraboleRect_p2",
    "paraboleRect_p3",
    "Sargin",
    "Sargin_p1",
    "Sargin_p2",
    "Sargin_p3",
    "ElastoPlastique",
    "ElastoPlastique_p1",
    "ElastoPlastique_p2",
    "ElastoPlastique_p3",
    "lin",
    "lin_p1",
    "lin_p2",
    "lin_p3",
    "Elasto2",
    "Elasto2_p1",
    "Elasto2_p2",
    "Elasto2_p3",
    "plastique",
};

LateName late[law_count];

Family family_of(int id) { return static_cast<Family>(id / 4); }

bool is_concrete(Family f) { return f == Family::ParaboleRect || f == Family::Sargin; }

// Ints the double path takes for the real ones: beyond these, the int arithmetic the formulas do
// among the parameters (products of up to four factors in the concrete laws, sums in Elasto2)
// would no longer be exact in doubles.
constexpr long long concrete_int_limit = 1LL << 13;
constexpr long long steel_int_limit = 1LL << 52;

PyNum arg(PyObject* x) { return PyNum(py::handle(x)); }

// Elasto2 reads `fymin == None` (the interpreter's equality) as a missing lower plateau.
std::optional<PyNum> given_fymin(PyObject* fymin) {
    if (py_compare(fymin, Py_None, Py_EQ)) return std::nullopt;
    return arg(fymin);
}

py::object evaluate_generic(int id, PyObject* eps_obj, PyObject* const* p) {
    const PyNum eps = arg(eps_obj);
    if (id == plastique_id) return laws::plastique(eps, arg(p[0]), arg(p[1]), arg(p[2])).object();
    const int order = id % 4;
    switch (family_of(id)) {
        case Family::ParaboleRect:
            return laws::paraboleRect_order(order, eps, arg(p[0]), arg(p[1]), arg(p[2])).object();
        case Family::Sargin:
            return laws::Sargin_order(order, eps, arg(p[0]), arg(p[1]), arg(p[2])).object();
        case Family::ElastoPlastique:
            return laws::ElastoPlastique_order(order, eps, arg(p[0]), arg(p[1])).object();
        case Family::Lin:
            return laws::lin_order(order, eps, arg(p[0])).object();
        case Family::Elasto2: {
            std::optional<PyNum> fymin = given_fymin(p[1]);
            // ElastoPlastique of the same order, looked up by name as the law does.
            auto resolve = [order] {
                const LateName& name = late[law_id(Family::ElastoPlastique, order)];
                py::object found = name.get();
                const bool native = name.is_native(found);
                return [order, found, native](const PyNum& e, const PyNum& fy, const PyNum& E) {
                    if (native) return laws::ElastoPlastique_order(order, e, fy, E);
                    return PyNum(found(e.object(), fy.object(), E.object()));
                };
            };
            return laws::Elasto2_order(order, eps, arg(p[0]), fymin, arg(p[2]), resolve).object();
        }
    }
    return py::none();
}

}  // namespace

const char* law_name(int id) { return names[id]; }

int param_count(int id) {
    if (id == plastique_id) return 3;
    switch (family_of(id)) {
        case Family::ElastoPlastique:
            return 2;
        case Family::Lin:
            return 1;
        default:
            return 3;
    }
}

void bind_law_names(py::module_& m) {
    for (int id = 0; id < law_count; ++id) late[id] = LateName(m, names[id]);
}

const LateName& late_name(int id) { return late[id]; }

namespace {

// What law `id` itself reaches by name is still the module's own.
bool inner_native(int id) {
    if (id == plastique_id || family_of(id) != Family::Elasto2) return true;
    return late[law_id(Family::ElastoPlastique, id % 4)].still_native();
}

// The int 0 has no sign, but the double standing for it takes one where the formulas negate it
// or multiply it by another int parameter: -fy in plastique, ec·fc in the Sargin primitives
// (with a negative int ec). That -0.0 would show in a zero result.
bool signless_zero(int id, int i, PyObject* x, double v) {
    if (i != 0 || v != 0.0 || !PyLong_CheckExact(x)) return false;
    return id == plastique_id || family_of(id) == Family::Sargin;
}

}  // namespace

bool native_chain(int id, py::handle found) { return late[id].is_native(found) && inner_native(id); }

std::optional<double> plain_number(PyObject* x) { return real_within(x, steel_int_limit); }

bool plain_params(int id, PyObject* const* params, std::array<double, 3>& p) {
    const bool concrete = id != plastique_id && is_concrete(family_of(id));
    const long long limit = concrete ? concrete_int_limit : steel_int_limit;
    const int n = param_count(id);
    for (int i = 0; i < n; ++i) {
        if (id != plastique_id && family_of(id) == Family::Elasto2 && i == 1 && params[1] == Py_None) {
            p[1] = -p[0];
            continue;
        }
        const std::optional<double> v = real_within(params[i], limit);
        if (!v) return false;
        p[i] = *v;
        if (signless_zero(id, i, params[i], p[i])) return false;
    }
    return true;
}

bool evaluate_fast(int id, double eps, PyObject* const* params, py::object& out) {
    std::array<double, 3> p{};
    if (!plain_params(id, params, p)) return false;
    if (!inner_native(id)) return false;
    try {
        if (id == plastique_id) {
            out = py::float_(laws::plastique<Real>(eps, p[0], p[1], p[2]).value());
            return true;
        }
        const Family family = family_of(id);
        const int order = id % 4;
        if (is_concrete(family)) {
            // The rules that answer an object rather than a float: the integer 0 in tension,
            // fc itself on the rectangle.
            if (laws::in_tension(Real(eps))) {
                out = py::int_(0);
                return true;
            }
            if (family == Family::ParaboleRect && order == 0 && laws::past_peak(Real(eps), Real(p[1]))) {
                out = py::reinterpret_borrow<py::object>(params[0]);
                return true;
            }
        }
        out = py::float_(laws::Law{family, p}.value(order, eps));
        return true;
    } catch (const laws::Fault&) {
        return false;
    }
}

py::object evaluate(int id, PyObject* eps, PyObject* const* params) {
    py::object out;
    if (PyFloat_CheckExact(eps) && evaluate_fast(id, PyFloat_AS_DOUBLE(eps), params, out)) return out;
    return evaluate_generic(id, eps, params);
}

}  // namespace brantel::lois
