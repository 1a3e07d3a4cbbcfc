// Noeud: a frame node, its supports, springs, loads and imposed displacements as relations
// a·u + b·f = c added to its three DOF objects, and its report.
#include "common/errors.hpp"
#include "common/pyclass.hpp"
#include "elements/planeframe/shared.hpp"

namespace brantel::planeframe {

namespace {

// ddls[i] = ddls[i] + relation: the current object on the left, the new relation on the right.
void add_relation(const py::object& ddls, int i, const py::object& relation) {
    py::int_ at(i);
    py::object current = ddls[at];
    ddls[at] = current + relation;
}

// The same for every i < deg, once the lengths are checked.
void add_to_dofs(py::handle self, const std::function<py::object(int)>& relation) {
    py::object ddls = self.attr("ddls");
    const int deg = self.attr("deg").cast<int>();
    for (int i = 0; i < deg; ++i) add_relation(ddls, i, relation(i));
}

void need_length(py::handle v, int deg, const char* message) {
    if (static_cast<py::ssize_t>(py::len(v)) < deg) raise(PyExc_Exception, message);
}

std::string report(py::handle self) {
    py::object ddls = self.attr("ddls");
    std::string text = "NOEUD " + py::str(self.attr("id")).cast<std::string>() + "\n   " +
                       py::str(self.attr("point")).cast<std::string>() + "\n";
    double u[3], f[3];
    for (int i = 0; i < 3; ++i) {
        py::object d = ddls[py::int_(i)];
        u[i] = number(d.attr("u"));
        f[i] = number(d.attr("f") + d.attr("ra"));
    }
    text += "   DX " + e12(u[0]) + "  DY " + e12(u[1]) + "  ROT" + e12(u[2]) + "  \n";
    text += "   FX " + e12(f[0]) + "  FY " + e12(f[1]) + "  MZ " + e12(f[2]) + "  \n";
    for (int i = 0; i < 3; ++i) {
        py::object d = ddls[py::int_(i)];
        text += "   A  " + e12(number(d.attr("a"))) + "  B  " + e12(number(d.attr("b"))) + "  C  " +
                e12(number(d.attr("c"))) + "  (" + py::str(d.attr("id")).cast<std::string>() + ")\n";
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
                       self.attr("point") = a[0];
                       self.attr("repere") = a[2].attr("normer")();
                       self.attr("deg") = py::int_(3);
                       py::list ddls;
                       const int deg = self.attr("deg").cast<int>();
                       for (int i = 0; i < deg; ++i) ddls.append(names().DLL.get()());
                       self.attr("ddls") = ddls;
                       self.attr("id") = names().ID.get()(a[1]);
                       return py::none();
                   });
    add_def_method(
        cls, "setAppuis", {param("blocage", no_block), param("raideur", no_spring)},
        [](py::handle self, const std::vector<py::object>& a) -> py::object {
            const int deg = self.attr("deg").cast<int>();
            need_length(a[0], deg, "Vecteur de taille insuffisante");
            need_length(a[1], deg, "Vecteur de taille insuffisante");
            py::object ddls = self.attr("ddls");
            for (int i = 0; i < deg; ++i) {
                py::int_ at(i);
                const int blocked = PyObject_IsTrue(py::object(a[0][at]).ptr());
                if (blocked < 0) throw py::error_already_set();
                if (blocked) add_relation(ddls, i, names().DLL.get()(1, 0, 0));
                add_relation(ddls, i, names().DLL.get()(py::object(a[1][at]), 1, 0));
            }
            return py::none();
        },
        "Definition des appuis");
    add_method(
        cls, "setForce", {param("force")},
        [](py::handle self, const std::vector<py::object>& a) -> py::object {
            need_length(a[0], self.attr("deg").cast<int>(), "Vecteur force de taille insuffisante");
            add_to_dofs(self, [&](int i) { return names().DLL.get()(py::arg("c") = a[0][py::int_(i)]); });
            return py::none();
        },
        "Application d'une force à un noeud");
    add_method(
        cls, "setDep", {param("dep")},
        [](py::handle self, const std::vector<py::object>& a) -> py::object {
            need_length(a[0], self.attr("deg").cast<int>(), "Vecteur force de taille insuffisante");
            add_to_dofs(self, [&](int i) {
                return names().DLL.get()(py::arg("a") = 1, py::arg("b") = 0,
                                         py::arg("c") = a[0][py::int_(i)]);
            });
            return py::none();
        },
        "Application d'une force à un noeud");
    add_method(cls, "__str__", {}, [](py::handle self, const std::vector<py::object>&) -> py::object {
        return py::str(report(self));
    });
}

}  // namespace brantel::planeframe
