// The state of a record, as copy and pickle take and restore it.
#pragma once
#include <pybind11/pybind11.h>

#include <vector>

namespace brantel {
namespace py = pybind11;

// Gives the record class `cls` with attributes `fields` the __getstate__ and __setstate__ of the
// plain class it stands for: the state is one dict of the attributes set, the fields and the
// instance's further attributes alike, so that what is unset stays unset and a dict state
// written for a plain class of that name loads.
void add_state_methods(py::handle cls, const std::vector<const char*>& fields);

}  // namespace brantel
