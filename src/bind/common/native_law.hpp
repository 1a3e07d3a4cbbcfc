// Recognising a law list made by brantel.section.lois that can be evaluated in the core.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>

#include "laws/law.hpp"

namespace brantel {
namespace py = pybind11;

// What one law-list element tells of itself when the core may evaluate it: its law (family,
// parameters, strain offset), its order, and a token shared by the elements of one builder call.
struct LawElement {
    laws::Law law{laws::Family::Lin};
    int order = 0;
    PyObject* token = nullptr;  // borrowed: held by the element
};

// The reader lois exports for its elements, in a capsule of this name returned by an element's
// `_native_reader()`: true with `out` filled when the element may be evaluated in the core,
// false otherwise; it never raises and creates no object. The section analysis asks it once per
// element and per call, so it must cost little more than the lookups of the law's names.
using LawElementReader = bool (*)(PyObject* element, LawElement* out);
inline constexpr const char* law_reader_capsule = "brantel.section.lois.law_reader";

// The descriptor of `law_list` when it is a list of exactly four elements made by one builder
// call of lois (orders 0..3 in place), whose law functions still resolve in the lois namespace
// to lois's own functions and whose held values are plain floats or ints (None for fymin);
// std::nullopt otherwise, with no exception pending. Works from any extension module: the
// elements hand over their reader through the interpreter, not through shared C++ symbols.
std::optional<laws::Law> native_law(py::handle law_list);

}  // namespace brantel
