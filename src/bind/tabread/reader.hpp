// The reader of module tabread.
#pragma once
#include <pybind11/pybind11.h>

#include "common/late.hpp"

namespace brantel::tabread {
namespace py = pybind11;

// float(s) succeeds; a ValueError (or a subclass) means no, anything else passes through.
bool is_number(py::handle s);

// One dict per line of two items or more, mapping the joined pending labels to each number.
// `is_number` is the module's name, asked at each word.
py::list opendata(py::handle filename, const LateName& is_number);

}  // namespace brantel::tabread
