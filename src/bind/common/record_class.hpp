// Classes whose instances hold a fixed list of attributes and nothing else, as a class with
// __slots__ does, stored as plain C++ objects: no instance dict, no per-instance registry and
// no place in the cyclic collector.
//
// For small value objects made by the hundred thousand (points, frames): a class statement's
// instances are all watched by the collector, which then spends more time walking a frame model
// than building it. Instances hold references only to what they are given, so a cycle through
// one is never collected, as with a C type that does not take part in collection; subclasses
// (made by a class statement or by make_class) are ordinary classes with their own __dict__.
// Methods are added with add_method, as on any class of the package.
#pragma once
#include <pybind11/pybind11.h>

#include <vector>

namespace brantel {
namespace py = pybind11;

// The class `name` of module m with attributes `fields` (unset until assigned, reading one then
// raises AttributeError), bound as the module attribute `name` and returned. It may be
// subclassed; inspect.signature(cls) shows the parameters of the __init__ added to it.
py::object make_record_class(py::module_& m, const char* name, std::vector<const char*> fields,
                             const char* doc = nullptr);

}  // namespace brantel
