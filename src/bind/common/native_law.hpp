// Recognising a law list made by brantel.section.lois that can be evaluated in the core.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>

#include "laws/law.hpp"

namespace brantel {
namespace py = pybind11;

// The descriptor of `law_list` when it is a list of exactly four elements made by one builder
// call of lois (orders 0..3 in place), whose law functions still resolve in the lois namespace
// to lois's own functions and whose held values are plain floats or ints (None for fymin);
// std::nullopt otherwise, with no exception pending. Works from any extension module: the
// elements are asked through their private `_native()` method, not through C++ types.
std::optional<laws::Law> native_law(py::handle law_list);

}  // namespace brantel
