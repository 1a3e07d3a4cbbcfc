// Identifiers and degrees of freedom of the frame models.
#include "common/number.hpp"
#include "geometrie/objects.hpp"

namespace brantel::geometrie {

namespace {

bool is_zero(const py::object& v) { return PyNum(v) == PyNum(0); }

// Two relations on one degree of freedom. A relation with b = 0 fixes the displacement: the
// later one wins, and a fixed displacement stays fixed when springs or forces are added after
// it. Two force relations add: (a1 u + b1 f = c1) + (a2 u + b2 f = c2) is
// (a1 b2 + a2 b1) u + b1 b2 f = c1 b2 + c2 b1, i.e. their forces at equal u add up.
DllObj combine(const DllObj& d1, const DllObj& d2) {
    DllObj r = d1;  // keeps the left operand's u, f, ra and id
    if (is_zero(d2.b)) {
        r.a = d2.a, r.b = d2.b, r.c = d2.c;
    } else if (!is_zero(d1.b)) {
        const PyNum a1(d1.a), b1(d1.b), c1(d1.c), a2(d2.a), b2(d2.b), c2(d2.c);
        r.a = (a1 * b2 + a2 * b1).object();
        r.b = (b1 * b2).object();
        r.c = (c1 * b2 + c2 * b1).object();
    }
    return r;
}

}  // namespace

void bind_dof(py::module_& m) {
    // Both take further attributes, as the frame models may number or tag them.
    py::class_<IdObj>(m, "ID", "Identifier of a node or a beam.", py::dynamic_attr())
        .def(py::init([](py::object name) { return IdObj{name}; }), py::arg("name"))
        .def_readwrite("name", &IdObj::name)
        .def("__str__", [](const IdObj& i) { return py::str(i.name); })
        .def("__repr__", [](const IdObj& i) { return "ID(" + py::repr(i.name).cast<std::string>() + ")"; });

    py::class_<DllObj>(m, "DLL", "Degree of freedom under the relation a*u + b*f = c.", py::dynamic_attr())
        .def(py::init([](py::object a, py::object b, py::object c) {
                 return DllObj{a, b, c, py::float_(0.0), py::float_(0.0), py::float_(0.0), py::str("")};
             }),
             py::arg("a") = 0, py::arg("b") = 1, py::arg("c") = 0)
        .def_readwrite("a", &DllObj::a)
        .def_readwrite("b", &DllObj::b)
        .def_readwrite("c", &DllObj::c)
        .def_readwrite("u", &DllObj::u)
        .def_readwrite("f", &DllObj::f)
        .def_readwrite("ra", &DllObj::ra)
        .def_readwrite("id", &DllObj::id)
        .def("__add__",
             [](const DllObj& d1, py::handle other) -> py::object {
                 if (!py::isinstance<DllObj>(other)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                 return py::cast(combine(d1, other.cast<const DllObj&>()));
             })
        .def("__str__", [](const DllObj& d) {
            return "DLL(a=" + py::str(d.a).cast<std::string>() + ", b=" + py::str(d.b).cast<std::string>() +
                   ", c=" + py::str(d.c).cast<std::string>() + ")";
        });
}

}  // namespace brantel::geometrie
