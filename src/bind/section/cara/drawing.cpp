// The drawing functions of the module, bound after `pivot` in the module's order. They draw
// into pyplot's current figure and axes, and create, clear, show or save nothing.
#include "section/cara/drawing.hpp"

#include "common/function.hpp"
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

    def_function(m, "diagramme",
                 {param("section"), param("listelois"), param("y_pivot"), param("eps_pivot"), param("nb")},
                 &diagramme, "Prépare le tracé du diagramme d'interaction");
    def_function(
        m, "des_sigma",
        {param("courby"), param("courbx"), param("epsm"), param("section"), param("lois"), param("disc", 50)},
        &des_sigma);
    def_function(m, "des_sigma_sec",
                 {param("courby"), param("courbx"), param("epsm"), param("section"), param("lois"),
                  param("pas", 0.005)},
                 &des_sigma_sec, "Dessin des contraintes en 2D avec des couleurs");
    def_function(m, "des_sec", {param("section")}, &des_sec);
}

}  // namespace brantel::cara
