// Mode: one natural mode, its shape on every element and the wind results it accumulates.
#include "common/pyclass.hpp"
#include "common/tables.hpp"
#include "ventspectral/vent/parts.hpp"

namespace brantel::vent {

namespace {

// Fills `shapes` with, per row, the element label as text -> Segment(Point(end A), Point(end B))
// from the six columns given (A's x, y, z, then B's). Columns are found by attribute, as the
// table reader exposes them; a later row of the same label replaces an earlier one.
void read_shapes(py::handle table, py::dict shapes, const char* const (&columns)[6]) {
    const auto rows = py::len(table);
    if (rows == 0) return;
    py::list labels = table.attr("EL").attr("tolist")();
    std::vector<py::list> values;
    for (const char* column : columns) values.push_back(table.attr(column).attr("tolist")());
    py::object Point = names().Point.get(), Segment = names().Segment.get();
    for (size_t r = 0; r < rows; ++r) {
        py::object A = Point(values[0][r], values[1][r], values[2][r]);
        py::object B = Point(values[3][r], values[4][r], values[5][r]);
        shapes[py::str(labels[r])] = Segment(A, B);
    }
}

constexpr const char* translations[6] = {"DXA", "DYA", "DZA", "DXB", "DYB", "DZB"};
constexpr const char* rotations[6] = {"RXA", "RYA", "RZA", "RXB", "RYB", "RZB"};

}  // namespace

void bind_mode(py::module_& m) {
    py::object cls =
        make_class(m, "Mode", py::tuple(),
                   "Mode propre\n    ui\" + 2 x pul x amo x ui' + pul^2 x ui = fgen / mas_i\n    ");
    add_method(cls, "__init__", {param("pul"), param("mas"), param("amo", py::float_(0.005))},
               [](py::handle self, const std::vector<py::object>& a) {
                   py::setattr(self, "pul", a[0]);
                   py::setattr(self, "mas", a[1]);
                   py::setattr(self, "amo", a[2]);
                   py::setattr(self, "ains", py::int_(0));
                   py::setattr(self, "dept", py::none());
                   py::setattr(self, "depr", py::none());
                   py::setattr(self, "fgen", py::int_(0));
                   for (const char* list : {"fu", "fv", "fw"}) py::setattr(self, list, py::list());
                   for (const char* zero : {"dsp", "sdyn", "sqst", "sent"})
                       py::setattr(self, zero, py::int_(0));
                   return py::none();
               });
    add_method(
        cls, "loaddef", {param("file")},
        [](py::handle self, const std::vector<py::object>& a) {
            py::object table = read_semicolon_table(a[0]);
            // Checked before the shapes change, so that a damaged file leaves the former ones.
            require_numbers(table, a[0], translations);
            require_numbers(table, a[0], rotations);
            py::dict dept, depr;
            py::setattr(self, "dept", dept);
            py::setattr(self, "depr", depr);
            read_shapes(table, dept, translations);
            read_shapes(table, depr, rotations);
            return py::none();
        },
        "Chargement de la déformée modale au format csv.\n"
        "        Le tableau doit comporter les étiquettes :\n"
        "        DXA,DYA,DZA,DXB,DYB,DZB,RXA,RYA,RZA,RXB,RYB,RZB\n"
        "        ");
}

}  // namespace brantel::vent
