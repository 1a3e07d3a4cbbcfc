#include "beam/zone.hpp"

#include "common/function.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

// The columns are read as the rows' formulas first meet them, (I/B)^0.5 first; a table without
// rows is not read at all.
beam::Sections sections(ColumnsOnDemand& c) {
    const Column& I = c["I"];
    const Column& B = c["B"];
    return {B, I, c["v"], c["v'"]};
}

void calcP1(py::object Moments, py::object smin, py::object smax) {
    say("");
    say("Condition d'ouverture du fuseau :");
    const double lo = float_of(smin), hi = float_of(smax);
    beam::Opening o;
    if (py::len(Moments) > 0) {
        ColumnsOnDemand c(Moments, {"I", "B", "v", "v'", "Mmin", "Mmax"});
        const beam::Sections s = sections(c);
        const Column& Mmax = c["Mmax"];
        o = beam::opening_condition(s, c["Mmin"], Mmax, lo, hi);
    }
    say("");
    say("   F1min = " + f83(o.F1) + " MN");
    say("   F1max = " + f83(o.Fmax) + " MN");
    if (o.F1 > o.Fmax) say("   Attention, coffrage insuffisant");
    say("Coffrage suffisant pour variation de moment ?");
    say("   Dsig min        = " + f83(o.dsigmin) + " MPa");
    say("   Sigmax - Sigmin = " + f83(hi - lo) + " MPa");
    say(o.dsigmin > hi - lo ? "   Attention, coffrage insuffisant" : "   -> Ok !");
}

void calcfuseau(py::object Moments, py::object /*Carac*/, py::object smin, py::object smax) {
    beam::Zone z;
    if (py::len(Moments) > 0) {
        ColumnsOnDemand c(Moments, {"I", "B", "F", "v", "v'", "Mmin", "Mmax"});
        // The row's i = (I/B)^0.5, then its F, then the section's v and v'.
        c["I"];
        c["B"];
        const Column& F = c["F"];
        const beam::Sections s = sections(c);
        const Column& Mmin = c["Mmin"];
        z = beam::tendon_zone(s, Mmin, c["Mmax"], F, float_of(smin), float_of(smax));
    }
    set_columns(Moments, {{"cmin", &z.cmin},
                          {"cmax", &z.cmax},
                          {"e1", &z.e1},
                          {"e2", &z.e2},
                          {"e1avt", &z.e1},
                          {"e2avt", &z.e2}});
}

}  // namespace

void def_zone(py::module_& m) {
    def_function(m, "calcP1", {param("Moments"), param("smin"), param("smax")}, calcP1);
    def_function(m, "calcfuseau", {param("Moments"), param("Carac"), param("smin"), param("smax")},
                 calcfuseau);
}

}  // namespace brantel::prec
