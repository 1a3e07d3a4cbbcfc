/*
 * Checks table columns against one shared row count: table_rows may supply it, otherwise the first
 * column through check_column sets it, and later ones must match.
 */
#include "common/columns.hpp"

#include <string>

#include "common/errors.hpp"

namespace brantel {

std::optional<std::size_t> table_rows(py::handle table) {
    if (py::hasattr(table, "columns")) return py::len(table);
    return std::nullopt;
}

void check_column(py::handle values, const char* name, std::optional<std::size_t>& rows) {
    // The reference is released and never dropped, so no destructor touches Python at process
    // exit.
    static py::handle ndim = py::object(py::module_::import("numpy").attr("ndim")).release();
    const std::string column = std::string("column '") + name + "'";
    if (ndim(values).cast<long>() != 1) {
        // pandas answers a repeated name with the block of every column of that name.
        if (py::hasattr(values, "columns")) raise(PyExc_ValueError, column + " appears more than once");
        raise(PyExc_ValueError, column + " is not one column of values");
    }
    const std::size_t n = py::len(values);
    // With a mapping, a first column of 5 values sets rows to 5, and a later one of 3 is refused.
    if (!rows) rows = n;
    if (n != *rows)
        raise(PyExc_ValueError,
              column + " has " + std::to_string(n) + " values for " + std::to_string(*rows) + " rows");
}

py::object checked_column(py::handle table, const char* name, std::optional<std::size_t>& rows) {
    py::object values = table[py::str(name)];
    check_column(values, name, rows);
    return values;
}

}  // namespace brantel
