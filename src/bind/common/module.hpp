// Module construction: ordered top-level names, docstrings without generated signatures.
#pragma once
#include <pybind11/pybind11.h>

#include <initializer_list>
#include <utility>

namespace brantel {
namespace py = pybind11;

// Keeps pybind11 from prepending a signature line to docstrings: the texts stand exactly
// as written. Declare one at the top of every PYBIND11_MODULE body.
struct ModuleOptions {
    py::options options;
    ModuleOptions() {
        options.disable_function_signatures();
        options.enable_user_defined_docstrings();
    }
};

// `import module as name` at the module's top level.
void import_as(py::module_& m, const char* name, const char* module);

// `from module import attr as name`.
void import_from(py::module_& m, const char* module, const char* attr, const char* name);

// `from module import *`: the names in __all__, or every name without a leading underscore,
// in the order the imported module binds them.
void import_star(py::module_& m, const char* module);

// The module's own dict, kept for lookups at call time (late binding).
py::dict module_dict(py::module_& m);

}  // namespace brantel
