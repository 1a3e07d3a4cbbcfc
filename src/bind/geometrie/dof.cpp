// Identifiers and degrees of freedom of the frame models.
#include <cstddef>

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

// The first n attributes of a DOF (a, b, c, u, f, ra, id in that order), read in place from a DLL
// itself, by getattr from anything else.
Relation relation_of(py::handle d, std::size_t n = 7) {
    const Keys& k = keys();
    const py::handle names[] = {k.a, k.b, k.c, k.u, k.f, k.ra, k.id};
    PyObject** fields = fields_of_exact(d, classes().DLL);
    py::object values[7];
    for (std::size_t i = 0; i < n; ++i) {
        const bool in_place = fields && fields[i];
        values[i] = in_place ? py::reinterpret_borrow<py::object>(fields[i]) : get_attr(d, names[i]);
    }
    return {values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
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
    Relation r = d1;  // keeps the left operand's u, f, ra and id
    const Relation d2 = relation_of(other, 3);
    const py::object &a2 = d2.a, &b2 = d2.b, &c2 = d2.c;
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
    py::object id_cls = make_record_class(m, "ID", {"name"}, "Identifier of a node or a beam.", true);
    classes().ID = id_cls;
    add_method(id_cls, "__init__", {param("name")}, [](py::handle self, Args a) {
        assign(self, classes().ID, {{keys().name, a[0]}});
        return py::none();
    });
    add_method(id_cls, "__str__", {}, [](py::handle self, Args) -> py::object {
        return py::str(get_attr(self, keys().name));
    });
    add_method(id_cls, "__repr__", {}, [](py::handle self, Args) -> py::object {
        return py::str("ID(" + py::repr(get_attr(self, keys().name)).cast<std::string>() + ")");
    });

    py::object dll = make_record_class(m, "DLL", {"a", "b", "c", "u", "f", "ra", "id"},
                                       "Degree of freedom under the relation a*u + b*f = c.", true);
    classes().DLL = dll;
    add_method(dll, "__init__", {param("a", py::int_(0)), param("b", py::int_(1)), param("c", py::int_(0))},
               [](py::handle self, Args a) {
                   // Unsolved state: shared immutable objects, as new ones would be equal.
                   static const py::handle zero = py::float_(0.0).release(), no_id = py::str("").release();
                   const Keys& k = keys();
                   assign(self, classes().DLL,
                          {{k.a, a[0]}, {k.b, a[1]}, {k.c, a[2]}, {k.u, zero}, {k.f, zero}, {k.ra, zero},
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
