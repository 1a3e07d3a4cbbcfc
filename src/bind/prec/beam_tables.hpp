// The beam tables as the prec modules read and write them: whole columns as doubles, written
// back in place through pandas; support rows looked up by their labels 0 ... N - 1.
#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "beam/column.hpp"
#include "common/columns.hpp"
#include "common/number.hpp"
#include "common/tables.hpp"

namespace brantel::prec {
namespace py = pybind11;
using beam::Column;

// table[name] = values: replaces the column in its place, or appends it at the right end.
inline void set_column(py::handle table, const char* name, const Column& values) {
    table[py::str(name)] = to_array(values);
}

// The columns of one table as a call reads them: each read once, on first use, as floats, and
// each refused (ValueError naming it) unless it holds one value per row of the table. A
// computation that asks for them in the order a row-by-row reading would meet them fails on the
// same missing column, after the same lines.
class ColumnsOnDemand {
  public:
    // `reads`: every column the call may read. Those the table has are checked here, so that a
    // column of another length is refused before anything is computed or written; a missing
    // one is left to its first use.
    ColumnsOnDemand(py::handle table, std::initializer_list<const char*> reads)
        : table_(table), rows_(table_rows(table)) {
        for (const char* name : reads)
            if (table_.contains(py::str(name))) checked_column(table_, name, rows_);
    }
    const Column& operator[](const char* name) {
        auto it = read_.find(name);
        if (it == read_.end()) it = read_.emplace(name, to_doubles(checked_column(table_, name, rows_))).first;
        return it->second;
    }

  private:
    py::handle table_;
    std::optional<std::size_t> rows_;
    std::map<std::string, Column> read_;  // node-based: references stay valid as it grows
};

// Several columns, written in the order given.
inline void set_columns(py::handle table,
                        std::initializer_list<std::pair<const char*, const Column*>> columns) {
    for (const auto& [name, values] : columns) set_column(table, name, *values);
}

// table.loc[[0, 1, ..., N - 1], name] for the N rows of the table, by label (pandas' KeyError
// when a label is missing).
inline Column by_label(py::handle table, const char* name) {
    const py::ssize_t N = py::len(table);
    py::list labels(N);
    for (py::ssize_t k = 0; k < N; ++k) labels[k] = py::int_(k);
    py::object values = table.attr("loc")[py::make_tuple(labels, py::str(name))];
    std::optional<std::size_t> rows = N;
    check_column(values, name, rows);
    return to_doubles(values);
}

}  // namespace brantel::prec
