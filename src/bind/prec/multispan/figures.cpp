#include <string_view>

#include "beam/stresses.hpp"
#include "common/function.hpp"
#include "common/outputs.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

using namespace pybind11::literals;

// One curve: y values, colour, line style (none for the library's solid default), label.
struct Curve {
    py::object y;
    const char* color;
    const char* linestyle;
    const char* label;
};

void plot(py::handle ax, py::handle x, const Curve& c) {
    if (c.linestyle)
        ax.attr("plot")(x, c.y, "color"_a = c.color, "linestyle"_a = c.linestyle, "label"_a = c.label);
    else
        ax.attr("plot")(x, c.y, "color"_a = c.color, "label"_a = c.label);
}

// A "%d" label shows the tick's value only when the tick is a whole number: such an axis takes
// the library's default ticks restricted to whole steps (2.5 gives way to 2 or 5).
void label(py::handle axis, py::handle mticker, const char* fmt) {
    axis.attr("set_major_formatter")(mticker.attr("FormatStrFormatter")(fmt));
    if (std::string_view(fmt).starts_with("%d"))
        axis.attr("set_major_locator")(mticker.attr("MaxNLocator")(
            "nbins"_a = "auto", "steps"_a = py::make_tuple(1, 2, 2.5, 5, 10), "integer"_a = true));
}

void formatters(py::handle ax, py::handle mticker, const char* xfmt, const char* yfmt) {
    label(ax.attr("xaxis"), mticker, xfmt);
    label(ax.attr("yaxis"), mticker, yfmt);
}

py::object array(ColumnView c) { return to_array(c); }

// n copies of the same object, as a list.
py::list repeated(py::handle value, std::size_t n) {
    py::list l(n);
    for (std::size_t k = 0; k < n; ++k) l[k] = value;
    return l;
}

// The columns are read as the curves need them, after the figure is made: a missing one fails
// with the figure under construction left open, drawn up to that curve.
void dessin(py::object Moments, py::object /*etabs*/, py::object smin, py::object smax) {
    py::object plt = names().plt.get();
    py::object mticker = names().mticker.get();
    py::object builtins = py::module_::import("builtins");
    ColumnsOnDemand c(Moments, {"XX", "v", "d", "v'", "d'", "e1avt", "e1", "e2avt", "e2", "Concordant",
                                "Decal", "Mmin", "Mmax", "F", "I", "B"});
    auto xlim = [&](py::handle ax) {
        py::object xx = Moments[py::str("XX")];
        // min before max: on an empty table it is min that fails.
        py::object lo = builtins.attr("min")(xx);
        py::object hi = builtins.attr("max")(xx);
        ax.attr("set_xlim")(py::make_tuple(lo, hi));
    };

    py::object sub = plt.attr("subplots")("ncols"_a = 1, "nrows"_a = 3, "constrained_layout"_a = true,
                                          "figsize"_a = py::make_tuple(14.027999999999999, 9.924));
    py::object axes = sub[py::int_(1)];
    py::object ax = axes[py::int_(0)];
    const py::object x = array(c["XX"]);
    const std::size_t n = c["XX"].size();
    plot(ax, x, {array(c["v"]), "k", nullptr, "Coffrage sup"});
    plot(ax, x, {array(beam::minus(c["v"], c["d"])), "k", ":", "Enrobage sup"});
    plot(ax, x, {repeated(py::int_(0), n), "k", "--", "Centre de gravité"});
    plot(ax, x, {array(beam::negate(c["v'"])), "k", nullptr, "Coffrage inf"});
    plot(ax, x, {array(beam::plus(beam::negate(c["v'"]), c["d'"])), "k", ":", "Enrobage inf"});
    plot(ax, x, {array(c["e1avt"]), "b", "-.", "e1"});
    plot(ax, x, {array(c["e1"]), "b", nullptr, "e1 tronqué"});
    plot(ax, x, {array(c["e2avt"]), "b", "--", "e2"});
    plot(ax, x, {array(c["e2"]), "b", nullptr, "e2 tronqué"});
    ax.attr("fill_between")(x, array(c["e1"]), array(c["e2"]), "hatch"_a = "///", "alpha"_a = 0);
    plot(ax, x, {array(c["Concordant"]), "grey", "--", "Ligne concordante e00"});
    const ColumnView Concordant = c["Concordant"];
    plot(ax, x, {array(beam::plus(Concordant, c["Decal"])), "r", nullptr, "Câble"});
    xlim(ax);
    formatters(ax, mticker, "%d m", "%.2f m");
    ax.attr("set_title")("Tracé théorique du câble");
    ax.attr("legend")("ncol"_a = 5);
    ax.attr("grid")();

    ax = axes[py::int_(1)];
    plot(ax, x, {array(c["Mmin"]), "k", nullptr, "Mmin"});
    plot(ax, x, {array(c["Mmax"]), "k", "--", "Mmax"});
    xlim(ax);
    ax.attr("invert_yaxis")();
    formatters(ax, mticker, "%d m", "%d MNm");
    ax.attr("set_title")("Moments ELS CARA");
    ax.attr("legend")();
    ax.attr("grid")();

    ax = axes[py::int_(2)];
    plot(ax, x, {array(c["F"]), "k", nullptr, "N"});
    xlim(ax);
    formatters(ax, mticker, "%d m", "%d MN");
    ax.attr("set_title")("Effort normal ELS CARA");
    ax.attr("legend")();
    ax.attr("grid")();
    ax.attr("set_ylim")("ymin"_a = 0);
    // The PDF writer no longer takes a paper type; the figure size sets the page. The two files
    // are replaced together, once both are written.
    Outputs outputs;
    plt.attr("savefig")(outputs.temporary(py::str("Fuseau.pdf")), "orientation"_a = "landscape");
    plt.attr("show")();
    plt.attr("close")();

    sub = plt.attr("subplots")("ncols"_a = 1, "nrows"_a = 2, "constrained_layout"_a = true,
                               "figsize"_a = py::make_tuple(7.088571428571429, 10.02));
    axes = sub[py::int_(1)];
    const struct {
        bool bottom;
        const char* labels[2];
        const char* title;
    } fibres[2] = {{false, {"σ sup Mmin", "σ sup Mmax"}, "Contraintes en fibre supérieure"},
                   {true, {"σ inf Mmin", "σ inf Mmax"}, "Contraintes en fibre inférieure"}};
    for (int f = 0; f < 2; ++f) {
        ax = axes[py::int_(f)];
        const char* const moment[2] = {"Mmin", "Mmax"};
        const char* const colour[2] = {"grey", "k"};
        for (int m = 0; m < 2; ++m) {
            // (M + F Concordant) y / I + F / B, the columns in the order the formula meets them
            const ColumnView M = c[moment[m]];
            const ColumnView F = c["F"];
            const ColumnView e = c["Concordant"];
            const ColumnView y = c[fibres[f].bottom ? "v'" : "v"];
            const ColumnView I = c["I"];
            plot(ax, x,
                 {array(beam::fibre_stress(M, F, e, y, fibres[f].bottom, I, c["B"])), colour[m], nullptr,
                  fibres[f].labels[m]});
        }
        plot(ax, x, {repeated(smin, n), "red", "--", "lim"});
        plot(ax, x, {repeated(smax, n), "red", "--", "lim"});
        formatters(ax, mticker, "%d m", "%d MPa");
        ax.attr("set_title")(fibres[f].title);
        xlim(ax);
        ax.attr("legend")();
        ax.attr("grid")();
    }
    plt.attr("savefig")(outputs.temporary(py::str("Contraintes.pdf")), "orientation"_a = "portrait");
    outputs.commit();
    plt.attr("show")();
}

}  // namespace

void def_figures(py::module_& m) {
    def_function(m, "dessin", {param("Moments"), param("etabs", "XX"), param("smin", 0), param("smax", 20)},
                 dessin);
}

}  // namespace brantel::prec
