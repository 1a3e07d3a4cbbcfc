// The drawing functions of the module, bound after `pivot` in the module's order. They draw
// into pyplot's current figure and axes, and create, clear, show or save nothing.
#include "section/cara/drawing.hpp"

#include "section/cara/drawing_parts.hpp"
#include "section/cara/drawing_support.hpp"

namespace brantel::cara {

void bind_drawing(py::module_& m) {
    // Everything named here is bound by now: the imports come first, `pivot` just before.
    DrawingNames& names = drawing_names();
    names.plt = LateName(m, "plt");
    names.mticker = LateName(m, "mticker");
    names.np = LateName(m, "np");
    names.matplotlib = LateName(m, "matplotlib");
    names.pivot = LateName(m, "pivot");

    m.def("diagramme", &diagramme, "Prépare le tracé du diagramme d'interaction", py::arg("section"),
          py::arg("listelois"), py::arg("y_pivot"), py::arg("eps_pivot"), py::arg("nb"));
    m.def("des_sigma", &des_sigma, py::arg("courby"), py::arg("courbx"), py::arg("epsm"), py::arg("section"),
          py::arg("lois"), py::arg("disc") = 50);
    m.def("des_sigma_sec", &des_sigma_sec, "Dessin des contraintes en 2D avec des couleurs", py::arg("courby"),
          py::arg("courbx"), py::arg("epsm"), py::arg("section"), py::arg("lois"), py::arg("pas") = 0.005);
    m.def("des_sec", &des_sec, py::arg("section"));
}

}  // namespace brantel::cara
