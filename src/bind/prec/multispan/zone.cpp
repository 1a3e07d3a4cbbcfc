#include "beam/zone.hpp"

#include "common/function.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

struct SectionColumns {
    Column B, I, v, vp, Mmin, Mmax;
    explicit SectionColumns(py::handle Moments)
        : B(column(Moments, "B")), I(column(Moments, "I")), v(column(Moments, "v")), vp(column(Moments, "v'")),
          Mmin(column(Moments, "Mmin")), Mmax(column(Moments, "Mmax")) {}
    beam::Sections sections() const { return {B, I, v, vp}; }
};

void calcP1(py::object Moments, py::object smin, py::object smax) {
    const SectionColumns c(Moments);
    const double lo = number(smin), hi = number(smax);
    const beam::Opening o = beam::opening_condition(c.sections(), c.Mmin, c.Mmax, lo, hi);
    say("");
    say("Condition d'ouverture du fuseau :");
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
    const SectionColumns c(Moments);
    const Column F = column(Moments, "F");
    const beam::Zone z = beam::tendon_zone(c.sections(), c.Mmin, c.Mmax, F, number(smin), number(smax));
    set_columns(Moments, {{"cmin", &z.cmin}, {"cmax", &z.cmax}, {"e1", &z.e1}, {"e2", &z.e2}, {"e1avt", &z.e1},
                          {"e2avt", &z.e2}});
}

}  // namespace

void def_zone(py::module_& m) {
    def_function(m, "calcP1", {param("Moments"), param("smin"), param("smax")}, calcP1);
    def_function(m, "calcfuseau", {param("Moments"), param("Carac"), param("smin"), param("smax")}, calcfuseau);
}

}  // namespace brantel::prec
