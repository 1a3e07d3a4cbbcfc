#include "beam/zone.hpp"

#include "common/function.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

// The columns are read as the rows' formulas first meet them, (I/B)^0.5 first; a table without
// rows is not read at all.
beam::Sections sections(ColumnsOnDemand& c) {
    const ColumnView I = c["I"];
    const ColumnView B = c["B"];
    return {B, I, c["v"], c["v'"]};
}

void calcP1(py::object Moments, py::object smin, py::object smax) {
    // Columns of other lengths are refused before the report opens; a missing one fails where the
    // rows first read it, after the title.
    std::optional<ColumnsOnDemand> c;
    if (py::len(Moments) > 0)
        c.emplace(Moments, std::initializer_list<const char*>{"I", "B", "v", "v'", "Mmin", "Mmax"});
    say("");
    say("Condition d'ouverture du fuseau :");
    const double lo = as_double(smin), hi = as_double(smax);
    beam::Opening o;
    if (c) {
        const beam::Sections s = sections(*c);
        const ColumnView Mmax = (*c)["Mmax"];
        o = beam::opening_condition(s, (*c)["Mmin"], Mmax, lo, hi);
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
    std::size_t n = 0;
    std::optional<ColumnsOnDemand> c;
    if (py::len(Moments) > 0) {
        c.emplace(Moments, std::initializer_list<const char*>{"I", "B", "F", "v", "v'", "Mmin", "Mmax"});
        // The row's i = (I/B)^0.5, then its F, then the section's v and v'.
        (*c)["I"];
        (*c)["B"];
        (*c)["F"];
        sections(*c);
        n = (*c)["Mmin"].size();
    }
    // The zone is computed straight into the arrays that become the columns.
    py::array_t<double> cmin(n), cmax(n), e1(n), e2(n);
    if (c) {
        auto out = [](py::array_t<double>& a) { return std::span<double>(a.mutable_data(), a.size()); };
        const beam::Zone z{out(cmin), out(cmax), out(e1), out(e2)};
        beam::tendon_zone(sections(*c), (*c)["Mmin"], (*c)["Mmax"], (*c)["F"], as_double(smin),
                          as_double(smax), z);
    }
    for (const auto& [name, values] : {std::pair{"cmin", &cmin}, {"cmax", &cmax}, {"e1", &e1}, {"e2", &e2}})
        Moments[py::str(name)] = *values;
    // Copies: e1avt and e2avt keep these values when e1 and e2 are later replaced or edited.
    Moments[py::str("e1avt")] = to_array(ColumnView(e1.data(), n));
    Moments[py::str("e2avt")] = to_array(ColumnView(e2.data(), n));
}

}  // namespace

void def_zone(py::module_& m) {
    def_function(m, "calcP1", {param("Moments"), param("smin"), param("smax")}, calcP1);
    def_function(m, "calcfuseau", {param("Moments"), param("Carac"), param("smin"), param("smax")},
                 calcfuseau);
}

void def_kernels(py::module_& m) {
    def_function(
        m, "_kernels", {param("name", py::none())},
        [](py::object name) {
            if (!name.is_none() && !beam::use_zone_kernels(name.cast<std::string>()))
                throw py::value_error("no build " + py::repr(name).cast<std::string>() + " runs here");
            return std::string(beam::zone_kernels());
        },
        "The build of calcP1's and calcfuseau's row formulas in use, 'avx2_fma' or 'generic'; given\n"
        "a name, that build from now on. Private: the tests hold the builds against each other.");
}

}  // namespace brantel::prec
