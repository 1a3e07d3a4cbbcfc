#include "beam/conditions.hpp"

#include "common/function.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

// Each line is printed as soon as its value is known: a failure further on leaves the lines
// before it on the console. Columns of other lengths are refused before the report opens; a
// missing one fails where it is first read, after the lines before it.
void calcP2(py::object Moments, py::object Carac) {
    // Without a pair of spans no support is looked at.
    const bool spans = py::len(Carac) >= 3;
    if (spans) check_columns(Carac, {"XX"});
    ColumnsOnDemand c(Moments, {"XX", "Mmin", "I", "cmin", "Mmax", "cmax", "e1", "e2", "F"});
    say("");
    say("Condition de concordance (sur fuseau non tronqué):");
    const Column supports = spans ? by_label(Carac, "XX") : Column();
    double F2 = 0;
    std::optional<beam::Abscissae> abscissae;  // whether they ascend is looked at once
    for (std::size_t k = 2; k < supports.size(); ++k) {
        const double x1 = supports[k - 2], x2 = supports[k - 1], x3 = supports[k];
        const std::string travee = "   Travee " + std::to_string(k) + "  - ";
        if (!abscissae) abscissae.emplace(c["XX"]);
        const beam::Abscissae& XX = *abscissae;
        const ColumnView Mmin = c["Mmin"];
        const ColumnView I = c["I"];
        // The lower limit e1 = -cmin - Mmin/F stays concordant from -J(Mmin/I) / J(cmin/I) on.
        const double F2min = -beam::concordance_ratio(XX, Mmin, c["cmin"], I, x1, x2, x3);
        say(travee + "F2 (min) = " + f83(F2min));
        if (F2min > F2) F2 = F2min;
        const ColumnView Mmax = c["Mmax"];
        const double F2max = beam::concordance_ratio(XX, Mmax, c["cmax"], I, x1, x2, x3);
        say(travee + "F2 (max) = " + f83(F2max));
        if (F2max > F2) F2 = F2max;
        const ColumnView e1 = c["e1"];
        const double Je1 = beam::J_of_product(XX, e1, c["F"], x1, x2, x3);
        const double Je2 = beam::J_of_product(XX, c["e2"], c["F"], x1, x2, x3);
        say(travee + "J(e1)= " + f83(Je1) + " J(e2)= " + f83(Je2));
    }
    say("");
    say("   F2    = " + f83(F2) + " MN");
}

void calcP3(py::object Moments, py::object Carac) {
    using namespace pybind11::literals;
    const std::size_t N = py::len(Carac);
    std::optional<ColumnsOnDemand> checked;
    if (N > 0) {
        check_columns(Carac, {"XX", "v", "d"});
        checked.emplace(Moments,
                        std::initializer_list<const char*>{"XX", "cmin", "Mmax", "v'", "d'", "cmax", "Mmin"});
    }
    say("");
    say("Condition d'inscription du câble dans le coffrage");
    double F3 = 0;
    if (N > 0) {
        const Column supports = by_label(Carac, "XX"), v = by_label(Carac, "v"), d = by_label(Carac, "d");
        ColumnsOnDemand& c = *checked;
        const ColumnView XX = c["XX"];
        const beam::Abscissae abscissae(XX);
        const ColumnView cmin = c["cmin"];
        // At a support the tendon lies high: the top-fibre limit under Mmin bounds the pressure
        // line at the lower core limit.
        py::object interp = names().np.get().attr("interp");
        const Column cmin_at =
            to_doubles(interp(to_array(supports), to_array(XX), to_array(cmin), "period"_a = py::none()));
        std::vector<beam::SupportDepth> depths;
        for (std::size_t k = 0; k < N; ++k) depths.push_back({supports[k], v[k] - d[k] + cmin_at[k]});
        for (std::size_t k = 1; k < N; ++k) {
            const ColumnView Mmax = c["Mmax"];
            const ColumnView vp = c["v'"];
            const ColumnView dp = c["d'"];
            const ColumnView cmax = c["cmax"];
            const beam::FormworkColumns columns{abscissae, Mmax, vp, dp, cmax, c["Mmin"]};
            // A single span takes the first-span form.
            const beam::SpanKind kind = k == 1
                                            ? beam::SpanKind::first
                                            : (k == N - 1 ? beam::SpanKind::last : beam::SpanKind::interior);
            const double F3t = beam::formwork_force(columns, depths[k - 1], depths[k], kind);
            say("   Travee " + std::to_string(k) + "  - F3 = " + f83(F3t));
            if (F3t > F3) F3 = F3t;
        }
    }
    say("");
    say("Attention, le tracé concordant peut avoir une flèche supérieure à la flèche optimale utilisée pour "
        "déterminer F3");
    say("-> vérifier que le tracé obtenu entre dans le coffrage");
    say("   F3    = " + f83(F3) + " MN");
}

}  // namespace

void def_conditions(py::module_& m) {
    def_function(m, "calcP2", {param("Moments"), param("Carac")}, calcP2);
    def_function(m, "calcP3", {param("Moments"), param("Carac")}, calcP3);
}

}  // namespace brantel::prec
