#include "beam/conditions.hpp"

#include "common/function.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

void calcP2(py::object Moments, py::object Carac) {
    say("");
    say("Condition de concordance (sur fuseau non tronqué):");
    const Column supports = by_label(Carac, "XX");
    double F2 = 0;
    if (supports.size() >= 3) {
        const Column XX = column(Moments, "XX"), Mmin = column(Moments, "Mmin"), Mmax = column(Moments, "Mmax");
        const Column cmin = column(Moments, "cmin"), cmax = column(Moments, "cmax"), I = column(Moments, "I");
        const Column e1 = column(Moments, "e1"), e2 = column(Moments, "e2"), F = column(Moments, "F");
        const beam::ZoneColumns c{XX, Mmin, Mmax, cmin, cmax, I, e1, e2, F};
        for (std::size_t k = 2; k < supports.size(); ++k) {
            const beam::PairForces p = beam::concordance_pair(c, supports[k - 2], supports[k - 1], supports[k]);
            const std::string travee = "   Travee " + std::to_string(k) + "  - ";
            say(travee + "F2 (min) = " + f83(p.F2min));
            if (p.F2min > F2) F2 = p.F2min;
            say(travee + "F2 (max) = " + f83(p.F2max));
            if (p.F2max > F2) F2 = p.F2max;
            say(travee + "J(e1)= " + f83(p.Je1) + " J(e2)= " + f83(p.Je2));
        }
    }
    say("");
    say("   F2    = " + f83(F2) + " MN");
}

void calcP3(py::object Moments, py::object Carac) {
    using namespace pybind11::literals;
    say("");
    say("Condition d'inscription du câble dans le coffrage");
    const Column supports = by_label(Carac, "XX");
    double F3 = 0;
    if (!supports.empty()) {
        const Column v = by_label(Carac, "v"), d = by_label(Carac, "d");
        const Column XX = column(Moments, "XX"), cmin = column(Moments, "cmin");
        py::object interp = names().np.get().attr("interp");
        const Column cmin_at = to_doubles(interp(to_array(supports), to_array(XX), to_array(cmin), "period"_a = py::none()));
        std::vector<beam::SupportDepth> depths;
        for (std::size_t k = 0; k < supports.size(); ++k) depths.push_back({supports[k], v[k] - d[k], cmin_at[k]});
        const Column Mmin = column(Moments, "Mmin"), Mmax = column(Moments, "Mmax"), cmax = column(Moments, "cmax");
        const Column vp = column(Moments, "v'"), dp = column(Moments, "d'");
        const std::vector<double> forces = beam::formwork_forces({XX, Mmin, Mmax, cmin, cmax, vp, dp}, depths);
        for (std::size_t k = 0; k < forces.size(); ++k) {
            say("   Travee " + std::to_string(k + 1) + "  - F3 = " + f83(forces[k]));
            if (forces[k] > F3) F3 = forces[k];
        }
    }
    say("");
    say("Attention, le tracé concordant peut avoir une flèche supérieure à la flèche optimale utilisée pour déterminer F3");
    say("-> vérifier que le tracé obtenu entre dans le coffrage");
    say("   F3    = " + f83(F3) + " MN");
}

}  // namespace

void def_conditions(py::module_& m) {
    def_function(m, "calcP2", {param("Moments"), param("Carac")}, calcP2);
    def_function(m, "calcP3", {param("Moments"), param("Carac")}, calcP3);
}

}  // namespace brantel::prec
