// Poutre: the plane Timoshenko beam between two nodes, its stiffness in local and nodal axes,
// its end forces and its report. The formulas are the core's; methods that call one another go
// through the instance, so a subclass that overrides one is heard, and otherwise stay native.
#include <pybind11/numpy.h>

#include "common/eqsys.hpp"
#include "common/errors.hpp"
#include "common/points.hpp"
#include "common/pyclass.hpp"
#include "elements/planeframe/shared.hpp"

namespace brantel::planeframe {

namespace {

using frame::Mat6;
using frame::Vec6;

// The class's own functions, to tell an overriding subclass or instance from ours.
struct Own {
    py::handle kelem, rotation, loc2GL;
};
Own& own() {
    static Own o;
    return o;
}

bool uses_own(py::handle self, py::handle name, py::handle function) {
    return is_bound(get_attr(self, name), function);
}

Mat6 native_kelem(py::handle self) {
    const Keys& k = keys();
    const auto value = [&](py::handle key) { return number(get_attr(self, key)); };
    const frame::Section s{value(k.E), value(k.I), value(k.S), value(k.k), value(k.nu)};
    const auto K = frame::kelem(s, value(k.L));
    if (!K) raise(PyExc_ZeroDivisionError, "float division by zero");
    return *K;
}

Mat6 native_rotation(py::handle self) {
    const Keys& k = keys();
    const auto x_axis = [&](py::handle obj) { return coords(get_attr(get_attr(obj, k.repere), k.x)); };
    const auto axis = x_axis(self);
    const auto A = frame::turn(x_axis(get_attr(self, k.ndA)), axis);
    const auto B = frame::turn(x_axis(get_attr(self, k.ndB)), axis);
    return frame::rotation(A, B);
}

// A 6 × 6 of floats read from a matrix or a list of rows; empty when it is anything else.
std::optional<Mat6> read6(py::handle k) {
    if (!py::isinstance<py::array>(k) && !py::isinstance<py::list>(k)) return std::nullopt;
    using Floats = py::array_t<double, py::array::c_style | py::array::forcecast>;
    // numpy's conversion, as array_t::ensure makes it, but only its refusal of what is no matrix
    // of numbers is taken as such: an interrupt or a failed allocation reaches the caller.
    const auto& api = py::detail::npy_api::get();
    PyObject* raw = api.PyArray_FromAny_(k.ptr(), py::dtype::of<double>().release().ptr(), 0, 0,
                                         py::detail::npy_api::NPY_ARRAY_ENSUREARRAY_ | int{Floats::c_style} |
                                             int{Floats::forcecast},
                                         nullptr);
    if (!raw) {
        if (!PyErr_ExceptionMatches(PyExc_ValueError) && !PyErr_ExceptionMatches(PyExc_TypeError))
            throw py::error_already_set();
        PyErr_Clear();
        return std::nullopt;
    }
    const auto a = py::reinterpret_steal<Floats>(raw);
    if (a.ndim() != 2 || a.shape(0) != 6 || a.shape(1) != 6) return std::nullopt;
    Mat6 out;
    std::copy(a.data(), a.data() + 36, out.begin());
    return out;
}

// self.<name>() as a core matrix: native while the instance uses the class's own method, else
// what the override gives, which must be a 6 × 6 of numbers (never read as zeros).
Mat6 matrix_of(py::handle self, py::handle name, py::handle function, Mat6 (*native)(py::handle)) {
    if (uses_own(self, name, function)) return native(self);
    auto M = read6(get_attr(self, name)());
    if (!M)
        raise(PyExc_TypeError, py::str(name).cast<std::string>() + " must give a 6 x 6 matrix of numbers");
    return *M;
}

py::object nodal(py::handle self, const Mat6& K) {
    const Mat6 out = frame::to_nodes(native_rotation(self), K);
    return as_matrix(out.data(), 6, 6);
}

// The matrix products themselves, numpy's errors included.
py::object products(py::handle self, py::handle k) {
    py::object rot = get_attr(self, keys().rotation)();
    return (rot * py::reinterpret_borrow<py::object>(k)) * rot.attr("T");
}

py::object loc2GL(py::handle self, py::handle k) {
    const bool own_rotation = uses_own(self, keys().rotation, own().rotation);
    const auto K = read6(k);
    if (own_rotation && K) return nodal(self, *K);
    return products(self, k);
}

// The element frame, Repere(x = point of B - point of A). Two nodes at one point leave no axis:
// the frame's ValueError then names the beam and its nodes, which a model of thousands of
// beams needs to find it.
py::object element_frame(py::handle self, py::handle A, py::handle B) {
    py::object axis = get_attr(B, keys().point) - get_attr(A, keys().point);
    try {
        static const py::handle x = keyword_names({"x"});
        return call(names().Repere.get(), {}, {axis}, x);
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ValueError) || !names().Repere.still_native() ||
            !geometry::is_null(point_values(axis)))
            throw;
        const auto quoted = [](py::handle obj) {
            return "'" + py::str(get_attr(obj, keys().id)).cast<std::string>() + "'";
        };
        raise(PyExc_ValueError, "beam " + quoted(self) + " has zero length: its nodes " + quoted(A) +
                                    " and " + quoted(B) + " stand at the same point");
    }
}

std::string report(py::handle self) {
    py::object sol = get_attr(self, keys().sol);
    double v[6];
    for (int i = 0; i < 6; ++i) v[i] = number(sol[py::int_(i)]);  // an empty sol: IndexError
    const Keys& k = keys();
    const auto node = [&](py::handle end) {
        return "(NOEUD " + py::str(get_attr(get_attr(self, end), k.id)).cast<std::string>() + ")";
    };
    return "POUTRE " + py::str(get_attr(self, k.id)).cast<std::string>() + "\n   NXA" + e12(v[0]) + "  TYA" +
           e12(v[1]) + "  MZA" + e12(v[2]) + "  " + node(k.ndA) + "\n   NXB" + e12(v[3]) + "  TYB" +
           e12(v[4]) + "  MZB" + e12(v[5]) + "  " + node(k.ndB);
}

}  // namespace

void define_poutre(py::module_& m) {
    py::object cls = make_class(m, "Poutre");
    using Args = const std::vector<py::object>&;

    add_method(cls, "__init__", {param("noeudA"), param("noeudB"), param("name", py::str(""))},
               [](py::handle self, Args a) -> py::object {
                   const Keys& k = keys();
                   set_attr(self, k.ndA, a[0]);
                   set_attr(self, k.ndB, a[1]);
                   py::object AB = get_attr(a[0], k.point) - get_attr(a[1], k.point);
                   set_attr(self, k.L, get_attr(AB, k.norme)());
                   set_attr(self, k.sol, py::list());
                   set_attr(self, k.id, call(names().ID.get(), {a[2]}));
                   set_attr(self, k.repere, element_frame(self, a[0], a[1]));
                   return py::none();
               });
    add_method(cls, "setCarac",
               {param("E"), param("I"), param("S"), param("k", py::int_(0)), param("nu", py::int_(0))},
               [](py::handle self, Args a) -> py::object {
                   const Keys& k = keys();
                   const py::handle names[] = {k.E, k.I, k.S, k.k, k.nu};
                   for (int i = 0; i < 5; ++i) set_attr(self, names[i], a[i]);
                   return py::none();
               });
    add_method(cls, "getddls", {}, [](py::handle self, Args) -> py::object {
        const Keys& k = keys();
        py::list out;
        for (py::handle end : {k.ndA, k.ndB}) {
            py::object ddls = get_attr(get_attr(self, end), k.ddls);
            for (int i = 0; i < 3; ++i) out.append(ddls[py::int_(i)]);
        }
        return out;
    });
    own().kelem = add_method(
                      cls, "kelem", {},
                      [](py::handle self, Args) -> py::object {
                          const Mat6 K = native_kelem(self);
                          py::list rows;
                          for (int i = 0; i < 6; ++i) {
                              py::list row;
                              for (int j = 0; j < 6; ++j) row.append(py::float_(K[i * 6 + j]));
                              rows.append(row);
                          }
                          return rows;
                      },
                      "Matrice élémentaire dans le plan exprimée dans le repère local de la poutre")
                      .release();
    add_method(
        cls, "kelem_geo", {},
        [](py::handle, Args) -> py::object {
            const Mat6 zero{};
            return as_matrix(zero.data(), 6, 6);
        },
        "Matrice géométrique dans le plan exprimée dans le repère local de la poutre");
    add_method(
        cls, "KelemGL", {},
        [](py::handle self, Args) -> py::object {
            if (uses_own(self, keys().loc2GL, own().loc2GL) && uses_own(self, keys().kelem, own().kelem)) {
                // loc2GL's own steps on the native matrix, without a numpy round trip.
                const Mat6 K = native_kelem(self);
                if (uses_own(self, keys().rotation, own().rotation)) return nodal(self, K);
                return products(self, as_matrix(K.data(), 6, 6));
            }
            return get_attr(self, keys().loc2GL)(get_attr(self, keys().kelem)());
        },
        "Matrice élémentaire dans le plan exprimée dans les degrés de liberté des noeuds extrémité");
    add_method(cls, "KgeomGL", {}, [](py::handle self, Args) -> py::object {
        return get_attr(self, keys().loc2GL)(get_attr(self, keys().kelem_geo)());
    });
    own().loc2GL = add_method(cls, "loc2GL", {param("k")}, [](py::handle self, Args a) {
                       return loc2GL(self, a[0]);
                   }).release();
    add_method(
        cls, "DelemGL", {},
        [](py::handle, Args) -> py::object { return py::module_::import("numpy").attr("identity")(12); },
        "Matrice identité dans le cas des poutres");
    own().rotation = add_method(
                         cls, "rotation", {},
                         [](py::handle self, Args) -> py::object {
                             const Mat6 R = native_rotation(self);
                             return as_matrix(R.data(), 6, 6);
                         },
                         " Rotation du repère de l'élément au repère des noeuds extrémité")
                         .release();
    add_method(cls, "calcSol", {}, [](py::handle self, Args) -> py::object {
        const Mat6 R = matrix_of(self, keys().rotation, own().rotation, native_rotation);
        const Mat6 K = matrix_of(self, keys().kelem, own().kelem, native_kelem);
        Vec6 dep{};
        const Keys& k = keys();
        py::object A = get_attr(get_attr(self, k.ndA), k.ddls), B = get_attr(get_attr(self, k.ndB), k.ddls);
        for (int i = 0; i < 3; ++i) {
            dep[i] = number(get_attr(A[py::int_(i)], k.u));
            dep[i + 3] = number(get_attr(B[py::int_(i)], k.u));
        }
        const Vec6 sol = frame::end_forces(K, R, dep);
        set_attr(self, k.sol, as_matrix(sol.data(), 6, 1));
        return py::none();
    });
    add_method(cls, "__str__", {}, [](py::handle self, Args) -> py::object { return py::str(report(self)); });
}

}  // namespace brantel::planeframe
