// Law-list elements: one-parameter callables that hold a builder call's arguments and look
// their law function up by name in the module at every call.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::lois {
namespace py = pybind11;

enum class Builder { loiPR, loiEPs, loiLIN, loiSARG, loiEP };

// Creates the element type; it is not a module attribute.
void init_elements();

// A new law list: four elements (orders 0..3) sharing `args`, the very objects of the call.
py::list make_law_list(Builder builder, py::tuple args);

}  // namespace brantel::lois
