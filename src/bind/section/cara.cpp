// brantel.section.cara: section contours, resultants of a strain plane, strain plane for given
// forces, pivot lines, and the drawings built on them.
#include <string>

#include "common/errors.hpp"
#include "common/module.hpp"
#include "section/cara/cara.hpp"
#include "section/cara/drawing.hpp"

namespace py = pybind11;
using namespace brantel;

namespace {

// `from .<module> import <name>`, relative to the package that holds this module.
void import_relative(py::module_& m, const char* module, const char* name) {
    const std::string full = py::str(m.attr("__name__"));
    // The package is all that precedes the last dot: brantel.section.cara with module
    // "integration" gives brantel.section.integration.
    const auto dot = full.rfind('.');
    if (dot == std::string::npos) raise(PyExc_ImportError, "attempted relative import with no known parent package");
    const std::string target = full.substr(0, dot) + "." + module;
    py::module_ source = py::module_::import(target.c_str());
    // Tested first so that a missing name raises ImportError, as the import statement does, and
    // not AttributeError.
    if (!py::hasattr(source, name))
        raise(PyExc_ImportError, std::string("cannot import name '") + name + "' from '" + target + "'");
    m.attr(name) = source.attr(name);
}

}  // namespace

PYBIND11_MODULE(cara, m) {
    ModuleOptions options;
    // Loads the submodule explicitly, because deformations later reaches optimize as an attribute
    // of the module's scipy name.
    py::module_::import("scipy.optimize");
    import_as(m, "scipy", "scipy");
    import_as(m, "plt", "matplotlib.pyplot");
    import_as(m, "tri", "matplotlib.tri");
    import_as(m, "matplotlib", "matplotlib");
    import_relative(m, "integration", "int_seg");
    import_as(m, "mticker", "matplotlib.ticker");
    import_as(m, "np", "numpy");
    import_from(m, "shapely.geometry", "Point", "Point");
    import_from(m, "shapely.geometry.polygon", "Polygon", "Polygon");
    import_from(m, "matplotlib.path", "Path", "Path");
    import_as(m, "math", "math");

    cara::bind_contours(m);
    cara::bind_equilibre(m);
    cara::bind_deformations(m);
    cara::bind_pivot(m);
    cara::bind_drawing(m);

    // Filled after the imports and bindings above, since int_seg, equilibre, abc and scipy must
    // already stand in the module here.
    cara::Names& names = cara::names();
    names.int_seg = LateName(m, "int_seg");
    names.equilibre = LateName(m, "equilibre");
    names.abc = LateName(m, "abc");
    names.scipy = LateName(m, "scipy");
    // Names holds a bare handle, so the reference is released to keep the function alive for the
    // whole process. deformations compares scipy's current minimize with it by identity; a
    // replaced one sends the search through scipy instead of the core.
    names.minimize = py::object(py::module_::import("scipy.optimize").attr("minimize")).release();
}
