// Columns of a caller's table, checked before a native loop indexes them: a repeated column
// name (pandas then gives a block of columns) or a mapping of arrays of unequal lengths would
// otherwise have a loop read past the end of a shorter column.
#pragma once
#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>

namespace brantel {
namespace py = pybind11;

// The rows of `table`: len(table) for a pandas table; nothing for a mapping of arrays, whose
// columns alone tell.
std::optional<std::size_t> table_rows(py::handle table);

// Refuses `values`, read as the column `name`, with a ValueError naming the column unless it is
// one column of `rows` values ("column 'XX' appears more than once", "column 'Mmin' has 3
// values for 5 rows"); `rows` unset is set from the column.
void check_column(py::handle values, const char* name, std::optional<std::size_t>& rows);
// table[name], checked.
py::object checked_column(py::handle table, const char* name, std::optional<std::size_t>& rows);

}  // namespace brantel
