// brantel.ventspectral.meshout: a script whose whole job runs at its first successful import.
//
// The module is initialised in two phases as pybind11 does it, with pybind11's cache of
// completed modules: a later import or reload gets that same object back and runs nothing, so
// the study runs once per process, while a failed run leaves nothing cached and the next
// import runs it again. Unlike PYBIND11_MODULE, a failure leaves the import with the script's
// own exception (FileNotFoundError, KeyError, ...) rather than an ImportError wrapping it, as
// the import of a Python script would.
#include <pybind11/detail/exception_translation.h>

#include "common/module.hpp"
#include "ventspectral/meshout/script.hpp"

namespace py = pybind11;

namespace {

const char* const doc =
    "Runs one fixed wind study at import and draws its elements and their wind vectors into\n"
    "the legacy VTK file ./SORTIES/repres.vtk (every element a line between its end points,\n"
    "its uloc and vloc attached as point vectors to both ends).\n"
    "\n"
    "Layout the script expects in the working directory: the data folder TEST/, given to\n"
    "ModelStructure with its trailing separator, so that it holds the type tables CARACTY*\n"
    "(and SCANLANTY*) as well as GEOMODE, CARACMODE and MODE1, MODE2, ...\n"
    "Output: the study's tables in ./SORTIES/TEST (made when missing), that folder printed.\n"
    "Wind: veltra.ModelVentVELTRA(uref=31.3, rho=1.18), its frame turned by 90 degrees\n"
    "about (0, 1, 0). No directory is added to sys.path: geometrie is found like vent.";

int exec_meshout(PyObject* module) {
    try {
        py::detail::ensure_internals();
        auto m = py::reinterpret_borrow<py::module_>(module);
        if (!py::detail::get_cached_module(m.attr("__spec__").attr("name"))) {
            brantel::ModuleOptions options;
            m.doc() = doc;
            brantel::meshout::run(m);
            py::detail::cache_completed_module(m);
        }
        return 0;
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (...) {
        py::detail::try_translate_exceptions();
    }
    return -1;
}

}  // namespace

extern "C" PYBIND11_EXPORT PyObject* PyInit_meshout() {
    PYBIND11_CHECK_PYTHON_VERSION
    try {
        py::detail::ensure_internals();
        static py::detail::slots_array slots = py::detail::init_slots(&exec_meshout);
        static PyModuleDef def{PyModuleDef_HEAD_INIT, "meshout", nullptr, 0,      nullptr,
                               slots.data(),          nullptr,   nullptr, nullptr};
        return PyModuleDef_Init(&def);
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (...) {
        py::detail::try_translate_exceptions();
    }
    return nullptr;
}
