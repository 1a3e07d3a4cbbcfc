// Identifiers and degrees of freedom of the frame models.
#include "common/number.hpp"
#include "common/pyclass.hpp"
#include "geometrie/objects.hpp"

namespace brantel::geometrie {

namespace {

bool is_zero(const py::object& v) { return PyNum(v) == PyNum(0); }

// One relation a·u + b·f = c with the DOF's state, as read from an object.
struct Relation {
    py::object a, b, c, u, f, ra, id;
};

Relation relation_of(py::handle d) {
    const Keys& k = keys();
    return {get_attr(d, k.a), get_attr(d, k.b), get_attr(d, k.c),  get_attr(d, k.u),
            get_attr(d, k.f), get_attr(d, k.ra), get_attr(d, k.id)};
}

py::object make_dll(const Relation& r) {
    const Keys& k = keys();
    return instance(classes().DLL,
                    {{k.a, r.a}, {k.b, r.b}, {k.c, r.c}, {k.u, r.u}, {k.f, r.f}, {k.ra, r.ra}, {k.id, r.id}});
}

// Two relations on one degree of freedom. A relation with b = 0 fixes the displacement: the
// later one wins, and a fixed displacement stays fixed when springs or forces are added after
// it. Two force relations add: (a1 u + b1 f = c1) + (a2 u + b2 f = c2) is
// (a1 b2 + a2 b1) u + b1 b2 f = c1 b2 + c2 b1, i.e. their forces at equal u add up.
Relation combine(const Relation& d1, py::handle other) {
    const Keys& k = keys();
    Relation r = d1;  // keeps the left operand's u, f, ra and id
    py::object a2 = get_attr(other, k.a), b2 = get_attr(other, k.b), c2 = get_attr(other, k.c);
    if (is_zero(b2)) {
        r.a = a2, r.b = b2, r.c = c2;
    } else if (!is_zero(d1.b)) {
        const PyNum a1(d1.a), b1(d1.b), c1(d1.c), A2(a2), B2(b2), C2(c2);
        r.a = (a1 * B2 + A2 * b1).object();
        r.b = (b1 * B2).object();
        r.c = (c1 * B2 + C2 * b1).object();
    }
    return r;
}

std::string str_of(py::handle h) { return py::str(h).cast<std::string>(); }

}  // namespace

void bind_dof(py::module_& m) {
    // Instances take further attributes, as the frame models may number or tag them.
    py::object id_cls = make_class(m, "ID", py::tuple(), "Identifier of a node or a beam.");
    classes().ID = id_cls;
    add_method(id_cls, "__init__", {param("name")}, [](py::handle self, Args a) {
        set_attr(self, keys().name, a[0]);
        return py::none();
    });
    add_method(id_cls, "__str__", {}, [](py::handle self, Args) -> py::object {
        return py::str(get_attr(self, keys().name));
    });
    add_method(id_cls, "__repr__", {}, [](py::handle self, Args) -> py::object {
        return py::str("ID(" + py::repr(get_attr(self, keys().name)).cast<std::string>() + ")");
    });

    py::object dll = make_class(m, "DLL", py::tuple(), "Degree of freedom under the relation a*u + b*f = c.");
    classes().DLL = dll;
    add_method(dll, "__init__", {param("a", py::int_(0)), param("b", py::int_(1)), param("c", py::int_(0))},
               [](py::handle self, Args a) {
                   // Unsolved state: shared immutable objects, as new ones would be equal.
                   static const py::handle zero = py::float_(0.0).release(), no_id = py::str("").release();
                   const Keys& k = keys();
                   set_all(self, {{k.a, a[0]},
                                  {k.b, a[1]},
                                  {k.c, a[2]},
                                  {k.u, zero},
                                  {k.f, zero},
                                  {k.ra, zero},
                                  {k.id, no_id}});
                   return py::none();
               });
    add_method(dll, "__add__", {param("other")}, [](py::handle self, Args a) -> py::object {
        if (!is_a(a[0], classes().DLL)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
        return make_dll(combine(relation_of(self), a[0]));
    });
    add_method(dll, "__str__", {}, [](py::handle self, Args) -> py::object {
        const Keys& k = keys();
        return py::str("DLL(a=" + str_of(get_attr(self, k.a)) + ", b=" + str_of(get_attr(self, k.b)) +
                       ", c=" + str_of(get_attr(self, k.c)) + ")");
    });
}

}  // namespace brantel::geometrie
