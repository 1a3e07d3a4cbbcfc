// Envel: a table indexed by (EL, NO, CR) with its sum, difference, scaling and envelope.
// Every table operation is pandas' own; this file only sequences the calls.
#include "donnees/enveloppe/envel.hpp"

#include "common/compare.hpp"
#include "common/late.hpp"
#include "common/outputs.hpp"
#include "common/pyclass.hpp"
#include "donnees/enveloppe/blocks.hpp"

namespace brantel::enveloppe {

namespace {

using namespace pybind11::literals;

// The module's name Envel, looked up at each call as the class body's methods would.
LateName Envel;

// Envel(tab=table).
py::object wrap(py::handle table) { return Envel.get()(py::arg("tab") = table); }

void init(py::handle self, const std::vector<py::object>& a) {
    const py::object &file = a[0], &tab = a[1], &sep = a[2];
    if (py_compare(file, Py_None, Py_NE)) {
        py::object table =
            py::module_::import("pandas").attr("read_csv")(file, "sep"_a = sep, "engine"_a = "python");
        table.attr("set_index")(index_levels(), "inplace"_a = true);
        py::setattr(self, "table", table);
    } else {
        py::setattr(self, "table", tab);
    }
}

// Every value times b; a negative b turns each maximum row into the minimum row of the same
// criterion and back, since the extremes swap.
py::object scaled(py::handle a, py::handle b) {
    py::object res = a.attr("table").attr("multiply")(b);
    if (py_compare(b, py::int_(0), Py_LT)) {
        res.attr("reset_index")("inplace"_a = true);
        // Through the bound method, which holds a reference to the table as a Python caller's
        // frame does: pandas takes a table held by nothing else for a chained assignment.
        res.attr("__setitem__")("CR", -py::object(res["CR"]));
        res.attr("set_index")(index_levels(), "inplace"_a = true);
    }
    return wrap(res);
}

// With another envelope, the product of the aligned tables term by term; with a number, the
// same scaling as the number on the left. An envelope is an instance of the class itself, not of
// whatever the module's name holds now: a script may rebind that name to a subclass or a factory.
py::object product(py::handle cls, py::handle a, py::handle b) {
    if (py::isinstance(b, cls)) return wrap(a.attr("table").attr("multiply")(b.attr("table")));
    return scaled(a, b);
}

}  // namespace

void bind_envel(py::module_& m) {
    py::object cls = make_class(m, "Envel");
    add_method(cls, "__init__",
               {param("file", py::none()), param("tab", py::none()), param("sep", py::str(" *; *"))},
               [](py::handle self, const std::vector<py::object>& a) {
                   init(self, a);
                   return py::none();
               });
    add_plain_method(
        cls, "__add__", {param("a"), param("b")},
        [](std::vector<py::object>& a) { return wrap(a[0].attr("table").attr("add")(a[1].attr("table"))); },
        "Somme de deux enveloppes");
    add_plain_method(
        cls, "__sub__", {param("a"), param("b")},
        [](std::vector<py::object>& a) {
            py::object negated = py::int_(-1) * a[1];
            return wrap(a[0].attr("table").attr("add")(negated.attr("table")));
        },
        "Différence");
    add_plain_method(
        cls, "__rmul__", {param("a"), param("b")},
        [](std::vector<py::object>& a) { return scaled(a[0], a[1]); },
        "Multiplication d'un scalaire avec un vecteur");
    add_plain_method(
        cls, "__mul__", {param("a"), param("b")},
        [cls = py::object(cls)](std::vector<py::object>& a) { return product(cls, a[0], a[1]); },
        "Multiplication des coordonnées terme à terme\n"
        "        Pour avoir le produit scalaire, il faut prendre la somme (sum) du résultat");
    add_method(cls, "__str__", {}, [](py::handle self, const std::vector<py::object>&) {
        return py::object(py::str(self.attr("table")));
    });
    add_plain_method(
        cls, "env", {star("args")},
        [](std::vector<py::object>& bound) {
            py::tuple args(bound[0]);
            py::object a = args[0];
            py::object b = args[1];
            return wrap(envelope_table(a.attr("table"), b.attr("table")));
        },
        "Enveloppe");
    add_method(cls, "write", {param("file"), param("sep", py::str(";"))},
               [](py::handle self, const std::vector<py::object>& a) {
                   py::object to_csv = self.attr("table").attr("to_csv");
                   // A file named by a path is replaced only once it is written in full.
                   if (const auto path = file_path(a[0]))
                       write_file(*path, [&](py::handle file) { to_csv(file, "sep"_a = a[1]); });
                   else
                       to_csv(a[0], "sep"_a = a[1]);
                   return py::none();
               });
    Envel = LateName(m, "Envel");
}

}  // namespace brantel::enveloppe
