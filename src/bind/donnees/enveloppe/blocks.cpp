#include "donnees/enveloppe/blocks.hpp"

namespace brantel::enveloppe {

namespace {

using namespace pybind11::literals;

// The row of each key that comes first in `rows` (sorted so that it holds the extreme), whole:
// a value missing in that row stays missing instead of being borrowed from another row of the
// key, which would mix two load cases in one result row. Keys are ordered, and keys with a
// missing level dropped, as pandas' groupby does.
py::object first_rows(py::handle rows) {
    py::object group = rows.attr("groupby")(index_levels(), "as_index"_a = false).attr("ngroup")();
    py::object keep =
        group.attr("__ge__")(0).attr("__and__")(group.attr("duplicated")().attr("__invert__")());
    py::object head = rows.attr("loc")[keep];
    py::object order = group.attr("loc")[keep].attr("argsort")("kind"_a = "stable");
    return head.attr("iloc")[order];
}

// The rows of `res` whose code passes `test` against 0, sorted by VAL so that the extreme
// comes first; on equal values the row of table a stays ahead.
py::object block(py::handle res, const char* test, bool ascending) {
    py::object rows = res[res["CR"].attr(test)(0)];
    return first_rows(rows.attr("sort_values")("VAL", "ascending"_a = ascending, "kind"_a = "stable"));
}

}  // namespace

py::list index_levels() {
    py::list levels;
    for (const char* name : {"EL", "NO", "CR"}) levels.append(name);
    return levels;
}

py::object envelope_table(py::handle ta, py::handle tb) {
    py::module_ pandas = py::module_::import("pandas");
    py::list tables, keys, names;
    tables.append(ta);
    tables.append(tb);
    keys.append("a");
    keys.append("b");
    names.append("FIC");
    py::object res = pandas.attr("concat")(tables, "keys"_a = keys, "names"_a = names);
    res.attr("reset_index")("inplace"_a = true);
    py::list blocks;
    blocks.append(block(res, "__ge__", false));
    blocks.append(block(res, "__le__", true));
    res = pandas.attr("concat")(blocks).attr("set_index")(index_levels());
    py::list fic;
    fic.append("FIC");
    res.attr("drop")(fic, "axis"_a = 1, "inplace"_a = true);
    return res;
}

}  // namespace brantel::enveloppe
