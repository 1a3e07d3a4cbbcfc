// brantel.tabread: labelled numbers read from free text files ("TXT NOMBRE TXT NOMBRE ...").
#include "common/function.hpp"
#include "common/late.hpp"
#include "common/module.hpp"
#include "tabread/reader.hpp"

namespace py = pybind11;
using brantel::param;

PYBIND11_MODULE(tabread, m) {
    brantel::ModuleOptions options;
    // Binds the re module as attribute `re` of this module; the reader does its own splitting.
    brantel::import_as(m, "re", "re");

    // Registered before opendata, whose LateName is built on this attribute during module setup.
    brantel::def_function(m, "is_number", {param("s")},
                          [](py::handle s) { return brantel::tabread::is_number(s); });
    brantel::def_function(
        m, "opendata", {param("filename")},
        [is_number = brantel::LateName(m, "is_number")](py::handle filename) {
            // With the native is_number, a line `a b 3 c 4` becomes {"ab": 3.0, "c": 4.0}: refused
            // words pile up and are joined without a separator when a number arrives.
            return brantel::tabread::opendata(filename, is_number);
        },
        " Routine pour lire des fichiers quelconques dans le format TXT NOMBRE TXT NOMBRE ...");
}
