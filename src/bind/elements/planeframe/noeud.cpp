// Noeud: a frame node, its supports, springs, loads and imposed displacements as relations
// a·u + b·f = c added to its three DOF objects, and its report.
#include "common/errors.hpp"
#include "common/pyclass.hpp"
#include "elements/planeframe/shared.hpp"

namespace brantel::planeframe {

namespace {

// The int literals of the written calls, DLL(1, 0, 0) and the like.
struct Literals {
    py::handle zero, one;
};
const Literals& literals() {
    static const Literals l{py::int_(0).release(), py::int_(1).release()};
    return l;
}

// ddls[i] = ddls[i] + relation: the current object on the left, the new relation on the right.
void add_relation(const py::object& ddls, Py_ssize_t i, const py::object& relation) {
    py::int_ at(i);
    py::object current = ddls[at];
    ddls[at] = current + relation;
}

// `len(v) < self.deg`, as written: deg compared as it stands (a float compares, a text raises
// the interpreter's TypeError).
bool shorter(py::handle v, py::handle deg) {
    py::int_ length(py::len(v));
    const int lt = PyObject_RichCompareBool(length.ptr(), deg.ptr(), Py_LT);
    if (lt < 0) throw py::error_already_set();
    return lt != 0;
}

// `range(self.deg)`: the count as range takes it, an int or an object with __index__ (a float
// raises the interpreter's TypeError).
Py_ssize_t range_of(py::handle deg) {
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(deg.ptr()));
    if (!index) throw py::error_already_set();
    const Py_ssize_t n = PyLong_AsSsize_t(index.ptr());
    if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
    return n;
}

// ddls[i] = ddls[i] + relation(i) for i in range(deg), once `len(values) < deg` is checked.
void add_to_dofs(py::handle self, py::handle values, const char* message,
                 const std::function<py::object(py::handle)>& relation) {
    py::object deg = get_attr(self, keys().deg);
    if (shorter(values, deg)) raise(PyExc_Exception, message);
    py::object ddls = get_attr(self, keys().ddls);
    for (Py_ssize_t i = 0, n = range_of(deg); i < n; ++i)
        add_relation(ddls, i, relation(values[py::int_(i)]));
}

std::string report(py::handle self) {
    const Keys& k = keys();
    py::object ddls = get_attr(self, k.ddls);
    std::string text = "NOEUD " + py::str(get_attr(self, k.id)).cast<std::string>() + "\n   " +
                       py::str(get_attr(self, k.point)).cast<std::string>() + "\n";
    double u[3], f[3];
    for (int i = 0; i < 3; ++i) {
        py::object d = ddls[py::int_(i)];
        u[i] = number(get_attr(d, k.u));
        f[i] = number(get_attr(d, k.f) + get_attr(d, k.ra));
    }
    text += "   DX " + e12(u[0]) + "  DY " + e12(u[1]) + "  ROT" + e12(u[2]) + "  \n";
    text += "   FX " + e12(f[0]) + "  FY " + e12(f[1]) + "  MZ " + e12(f[2]) + "  \n";
    for (int i = 0; i < 3; ++i) {
        py::object d = ddls[py::int_(i)];
        const auto value = [&](py::handle key) { return e12(number(get_attr(d, key))); };
        text += "   A  " + value(k.a) + "  B  " + value(k.b) + "  C  " + value(k.c) + "  (" +
                py::str(get_attr(d, k.id)).cast<std::string>() + ")\n";
    }
    return text;
}

}  // namespace

void define_noeud(py::module_& m) {
    py::object cls = make_class(m, "Noeud");
    // Made once, with the class: every node built without a frame shares it, as do the
    // default lists of setAppuis.
    py::object default_frame = names().Repere.get()();
    py::list no_block, no_spring;
    for (int i = 0; i < 3; ++i) no_block.append(py::bool_(false)), no_spring.append(py::int_(0));

    // __init__ and setAppuis are plain defs: callers read and change their __defaults__.
    add_def_method(cls, "__init__",
                   {param("point"), param("name", py::str("")), param("repere", default_frame)},
                   [](py::handle self, const std::vector<py::object>& a) -> py::object {
                       set_attr(self, keys().point, a[0]);
                       set_attr(self, keys().repere, get_attr(a[2], keys().normer)());
                       set_attr(self, keys().deg, py::int_(3));
                       py::list ddls;
                       for (Py_ssize_t i = 0, n = range_of(get_attr(self, keys().deg)); i < n; ++i)
                           ddls.append(call(names().DLL.get(), {}));
                       set_attr(self, keys().ddls, ddls);
                       set_attr(self, keys().id, call(names().ID.get(), {a[1]}));
                       return py::none();
                   });
    add_def_method(
        cls, "setAppuis", {param("blocage", no_block), param("raideur", no_spring)},
        [](py::handle self, const std::vector<py::object>& a) -> py::object {
            py::object deg = get_attr(self, keys().deg);
            if (shorter(a[0], deg) || shorter(a[1], deg))
                raise(PyExc_Exception, "Vecteur de taille insuffisante");
            py::object ddls = get_attr(self, keys().ddls);
            for (Py_ssize_t i = 0, n = range_of(deg); i < n; ++i) {
                py::int_ at(i);
                const int blocked = PyObject_IsTrue(py::object(a[0][at]).ptr());
                if (blocked < 0) throw py::error_already_set();
                const auto& [zero, one] = literals();
                if (blocked) add_relation(ddls, i, call(names().DLL.get(), {one, zero, zero}));
                add_relation(ddls, i, call(names().DLL.get(), {py::object(a[1][at]), one, zero}));
            }
            return py::none();
        },
        "Definition des appuis");
    add_method(
        cls, "setForce", {param("force")},
        [](py::handle self, const std::vector<py::object>& a) -> py::object {
            add_to_dofs(self, a[0], "Vecteur force de taille insuffisante",
                        [](py::handle force) {
                            static const py::handle c = keyword_names({"c"});
                            return call(names().DLL.get(), {}, {force}, c);
                        });
            return py::none();
        },
        "Application d'une force à un noeud");
    add_method(
        cls, "setDep", {param("dep")},
        [](py::handle self, const std::vector<py::object>& a) -> py::object {
            add_to_dofs(self, a[0], "Vecteur force de taille insuffisante", [](py::handle dep) {
                static const py::handle abc = keyword_names({"a", "b", "c"});
                return call(names().DLL.get(), {}, {literals().one, literals().zero, dep}, abc);
            });
            return py::none();
        },
        "Application d'une force à un noeud");
    add_method(cls, "__str__", {}, [](py::handle self, const std::vector<py::object>&) -> py::object {
        return py::str(report(self));
    });
}

}  // namespace brantel::planeframe
