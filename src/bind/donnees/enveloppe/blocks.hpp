// The envelope of two tables indexed by (EL, NO, CR).
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::enveloppe {
namespace py = pybind11;

// ["EL", "NO", "CR"]: the index levels of every envelope table.
py::list index_levels();

// The maximum rows (CR >= 0) of both tables, then their minimum rows (CR <= 0), one row per key
// in ascending key order, each the whole row that holds the extreme VAL; indexed by the levels.
py::object envelope_table(py::handle ta, py::handle tb);

}  // namespace brantel::enveloppe
