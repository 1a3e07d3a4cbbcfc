#include "beam/stresses.hpp"

#include "common/function.hpp"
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

void plot_all(py::handle ax, py::handle x, std::initializer_list<Curve> curves) {
    for (const Curve& c : curves) plot(ax, x, c);
}

void formatters(py::handle ax, py::handle mticker, const char* xfmt, const char* yfmt) {
    ax.attr("xaxis").attr("set_major_formatter")(mticker.attr("FormatStrFormatter")(xfmt));
    ax.attr("yaxis").attr("set_major_formatter")(mticker.attr("FormatStrFormatter")(yfmt));
}

py::object array(const Column& c) { return to_array(c); }

// n copies of the same object, as a list.
py::list repeated(py::handle value, std::size_t n) {
    py::list l(n);
    for (std::size_t k = 0; k < n; ++k) l[k] = value;
    return l;
}

void dessin(py::object Moments, py::object /*etabs*/, py::object smin, py::object smax) {
    py::object plt = names().plt.get();
    py::object mticker = names().mticker.get();
    py::object xx = Moments[py::str("XX")];
    const Column XX = to_doubles(xx), Mmin = column(Moments, "Mmin"), Mmax = column(Moments, "Mmax");
    const Column F = column(Moments, "F"), B = column(Moments, "B"), I = column(Moments, "I");
    const Column v = column(Moments, "v"), vp = column(Moments, "v'"), d = column(Moments, "d"), dp = column(Moments, "d'");
    const Column e1avt = column(Moments, "e1avt"), e1 = column(Moments, "e1"), e2avt = column(Moments, "e2avt");
    const Column e2 = column(Moments, "e2"), Concordant = column(Moments, "Concordant"), Decal = column(Moments, "Decal");
    py::object builtins = py::module_::import("builtins");
    auto xlim = [&](py::handle ax) { ax.attr("set_xlim")(py::make_tuple(builtins.attr("min")(xx), builtins.attr("max")(xx))); };
    const std::size_t n = XX.size();
    py::object x = array(XX);

    py::object sub = plt.attr("subplots")("ncols"_a = 1, "nrows"_a = 3, "constrained_layout"_a = true,
                                          "figsize"_a = py::make_tuple(14.027999999999999, 9.924));
    py::object axes = sub[py::int_(1)];
    py::object ax = axes[py::int_(0)];
    plot_all(ax, x,
             {{array(v), "k", nullptr, "Coffrage sup"},
              {array(beam::minus(v, d)), "k", ":", "Enrobage sup"},
              {repeated(py::int_(0), n), "k", "--", "Centre de gravité"},
              {array(beam::negate(vp)), "k", nullptr, "Coffrage inf"},
              {array(beam::plus(beam::negate(vp), dp)), "k", ":", "Enrobage inf"},
              {array(e1avt), "b", "-.", "e1"},
              {array(e1), "b", nullptr, "e1 tronqué"},
              {array(e2avt), "b", "--", "e2"},
              {array(e2), "b", nullptr, "e2 tronqué"}});
    ax.attr("fill_between")(x, array(e1), array(e2), "hatch"_a = "///", "alpha"_a = 0);
    plot_all(ax, x,
             {{array(Concordant), "grey", "--", "Ligne concordante e00"},
              {array(beam::plus(Concordant, Decal)), "r", nullptr, "Câble"}});
    xlim(ax);
    formatters(ax, mticker, "%d m", "%.2f m");
    ax.attr("set_title")("Tracé théorique du câble");
    ax.attr("legend")("ncol"_a = 5);
    ax.attr("grid")();

    ax = axes[py::int_(1)];
    plot_all(ax, x, {{array(Mmin), "k", nullptr, "Mmin"}, {array(Mmax), "k", "--", "Mmax"}});
    xlim(ax);
    ax.attr("invert_yaxis")();
    formatters(ax, mticker, "%d m", "%d MNm");
    ax.attr("set_title")("Moments ELS CARA");
    ax.attr("legend")();
    ax.attr("grid")();

    ax = axes[py::int_(2)];
    plot_all(ax, x, {{array(F), "k", nullptr, "N"}});
    xlim(ax);
    formatters(ax, mticker, "%d m", "%d MN");
    ax.attr("set_title")("Effort normal ELS CARA");
    ax.attr("legend")();
    ax.attr("grid")();
    ax.attr("set_ylim")("ymin"_a = 0);
    // The PDF writer no longer takes a paper type; the figure size sets the page.
    plt.attr("savefig")("Fuseau.pdf", "orientation"_a = "landscape");
    plt.attr("show")();
    plt.attr("close")();

    sub = plt.attr("subplots")("ncols"_a = 1, "nrows"_a = 2, "constrained_layout"_a = true,
                               "figsize"_a = py::make_tuple(7.088571428571429, 10.02));
    axes = sub[py::int_(1)];
    const struct {
        bool bottom;
        const char* top_label[2];
        const char* title;
    } fibres[2] = {{false, {"σ sup Mmin", "σ sup Mmax"}, "Contraintes en fibre supérieure"},
                   {true, {"σ inf Mmin", "σ inf Mmax"}, "Contraintes en fibre inférieure"}};
    for (int f = 0; f < 2; ++f) {
        ax = axes[py::int_(f)];
        const Column& y = fibres[f].bottom ? vp : v;
        plot_all(ax, x,
                 {{array(beam::fibre_stress(Mmin, F, Concordant, y, fibres[f].bottom, I, B)), "grey", nullptr,
                   fibres[f].top_label[0]},
                  {array(beam::fibre_stress(Mmax, F, Concordant, y, fibres[f].bottom, I, B)), "k", nullptr,
                   fibres[f].top_label[1]},
                  {repeated(smin, n), "red", "--", "lim"},
                  {repeated(smax, n), "red", "--", "lim"}});
        formatters(ax, mticker, "%d m", "%d MPa");
        ax.attr("set_title")(fibres[f].title);
        xlim(ax);
        ax.attr("legend")();
        ax.attr("grid")();
    }
    plt.attr("savefig")("Contraintes.pdf", "orientation"_a = "portrait");
    plt.attr("show")();
}

}  // namespace

void def_figures(py::module_& m) {
    def_function(m, "dessin", {param("Moments"), param("etabs", "XX"), param("smin", 0), param("smax", 20)}, dessin);
}

}  // namespace brantel::prec
