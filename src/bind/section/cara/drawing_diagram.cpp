// diagramme: one N-Mx curve per pivot, through the fans of limit planes of `pivot` and the
// resultants of `equilibre`, both found in the module's namespace at each call.
#include "section/cara/cara.hpp"
#include "section/cara/drawing_parts.hpp"
#include "section/cara/drawing_support.hpp"
#include "section/cara/unpack.hpp"

namespace brantel::cara {

namespace {

// equilibre(0, b, c, section, listelois): the module's own function straight into the core.
py::object resultants(py::handle b, py::handle c, py::handle section, py::handle listelois) {
    const LateName& name = names().equilibre;
    py::object found = name.get();
    py::int_ zero(0);
    if (name.is_native(found)) return equilibre(zero, b, c, section, listelois, py::bool_(false));
    return found(zero, b, c, section, listelois);
}

void dress(py::handle plt) {
    py::object ax = plt.attr("gca")();
    ax.attr("legend")(py::arg("loc") = "best", py::arg("ncol") = 1);
    ax.attr("grid")(py::arg("visible") = true, py::arg("which") = "minor", py::arg("color") = "darkgray",
                    py::arg("linestyle") = "-", py::arg("alpha") = 0.1);
    ax.attr("grid")(py::arg("visible") = true, py::arg("which") = "major", py::arg("color") = "gray",
                    py::arg("linestyle") = "--");
    format_ticks(ax, "%.1f MNm", "%.2f MN");
}

}  // namespace

py::object diagramme(py::object section, py::object listelois, py::object y_pivot, py::object eps_pivot,
                     py::object nb) {
    const DrawingNames& n = drawing_names();
    auto [ptsdiag, description] = unpack<2>(n.pivot.get()(y_pivot, eps_pivot, nb));
    zip_each(ptsdiag, description, [&](py::handle serie, py::handle des) {
        py::list Ndiag, Mxdiag;
        for (py::handle plane : serie) {
            auto [b, c] = unpack<2>(plane);
            auto [N, Mx, My] = unpack<3>(resultants(b, c, section, listelois));
            Ndiag.append(N);
            Mxdiag.append(Mx);
        }
        py::object label = py::str("Pivot y={:+.3f} eps={:+.4f}").attr("format")(des[py::int_(0)], des[py::int_(1)]);
        py::object plt = n.plt.get();
        plt.attr("plot")(Mxdiag, Ndiag, py::arg("label") = label);
        dress(plt);
    });
    return py::none();
}

}  // namespace brantel::cara
