// geometrie's record classes as its binding made them, whatever the module's names are bound to
// now: instances of exactly these hold their values in fields, read and written without running
// any code of the caller's.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel::modele {
namespace py = pybind11;

enum class Record { Point, Repere, DLL, count };

// Whether obj's class is exactly the record class `which` of brantel.geometrie (a subclass, or
// a class a caller bound under its name, is not).
bool is_record(py::handle obj, Record which);

}  // namespace brantel::modele
