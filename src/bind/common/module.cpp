/*
 * Runs Python's import statements from C++, binding the results as attributes of the module being
 * built; a failed import throws.
 */
#include "common/module.hpp"

namespace brantel {

void import_as(py::module_& m, const char* name, const char* module) {
    m.attr(name) = py::module_::import(module);
}

void import_from(py::module_& m, const char* module, const char* attr, const char* name) {
    m.attr(name) = py::module_::import(module).attr(attr);
}

void import_star(py::module_& m, const char* module) {
    py::module_ source = py::module_::import(module);
    py::dict names = source.attr("__dict__");
    if (py::hasattr(source, "__all__")) {
        // A name listed in __all__ but absent from the module's dict raises KeyError.
        for (py::handle name : source.attr("__all__")) m.attr(name) = names[name];
        return;
    }
    for (auto [name, value] : names) {
        // rfind from position 0 tests the first character alone.
        if (py::str(name).cast<std::string>().rfind('_', 0) == 0) continue;
        m.attr(name) = value;
    }
}

py::dict module_dict(py::module_& m) { return m.attr("__dict__"); }

}  // namespace brantel
