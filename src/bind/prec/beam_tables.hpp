// The beam tables as the prec modules read and write them: whole columns as doubles (read where
// pandas holds them when it holds floats), written back in place through pandas; support rows
// looked up by their labels 0 ... N - 1.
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
using beam::ColumnView;

// table[name] = values: replaces the column in its place, or appends it at the right end.
inline void set_column(py::handle table, const char* name, const Column& values) {
    table[py::str(name)] = to_array(values);
}

// The values of a column as floats. A column of floats is read where pandas holds it (its own
// conversion to an array costs more than the computation on a few thousand rows); any other
// through float_array.
inline FloatArray floats(const py::object& values) {
    if (py::hasattr(values, "values")) {
        py::object held = values.attr("values");
        if (py::array_t<double>::check_(held)) return FloatArray(held);
    }
    return float_array(values);
}

// Refuses (ValueError naming it) any of the columns `reads` that the table has, unless it holds
// one value per row of the table; a missing one is left to its first use.
inline void check_columns(py::handle table, std::initializer_list<const char*> reads) {
    std::optional<std::size_t> rows = table_rows(table);
    for (const char* name : reads)
        if (table.contains(py::str(name))) check_column(table[py::str(name)], name, rows);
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
            if (table_.contains(py::str(name))) checked_.emplace(name, checked_column(table_, name, rows_));
    }
    ColumnView operator[](const char* name) {
        auto it = read_.find(name);
        if (it == read_.end()) {
            auto checked = checked_.find(name);
            py::object values =
                checked != checked_.end() ? checked->second : checked_column(table_, name, rows_);
            it = read_.emplace(name, floats(values)).first;
        }
        return {it->second.data(), static_cast<std::size_t>(it->second.size())};
    }

  private:
    py::handle table_;
    std::optional<std::size_t> rows_;
    std::map<std::string, py::object> checked_;
    std::map<std::string, FloatArray> read_;
};

// Several columns, written in the order given.
inline void set_columns(py::handle table,
                        std::initializer_list<std::pair<const char*, const Column*>> columns) {
    for (const auto& [name, values] : columns) set_column(table, name, *values);
}

// table.loc[[0, 1, ..., N - 1], name] for the N rows of the table, by label (pandas' KeyError
// when a label is missing). A table indexed 0, 1, ... N - 1 (pandas' RangeIndex from 0 by 1)
// holds those labels in that order: its column is read as it is, without the costly lookup.
inline Column by_label(py::handle table, const char* name) {
    static py::handle RangeIndex = py::object(py::module_::import("pandas").attr("RangeIndex")).release();
    const py::ssize_t N = py::len(table);
    std::optional<std::size_t> rows = N;
    py::object index = py::getattr(table, "index", py::none());
    if (py::isinstance(index, RangeIndex) && py::int_(index.attr("start")).cast<long>() == 0 &&
        py::int_(index.attr("step")).cast<long>() == 1) {
        const FloatArray values = floats(checked_column(table, name, rows));
        return {values.data(), values.data() + values.size()};
    }
    py::list labels(N);
    for (py::ssize_t k = 0; k < N; ++k) labels[k] = py::int_(k);
    py::object values = table.attr("loc")[py::make_tuple(labels, py::str(name))];
    check_column(values, name, rows);
    return to_doubles(values);
}

}  // namespace brantel::prec
