#include "beam/clipping.hpp"

#include "common/function.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

void ecretage(py::object Moments, py::object Carac, py::object d_ecret_ap, py::object d_ecret_trav) {
    // Read in the order the steps meet them: the zone, the supports, the abscissae.
    ColumnsOnDemand read(Moments, {"e1", "e2", "XX"});
    const ColumnView e1 = read["e1"], e2 = read["e2"];
    const Column supports = by_label(Carac, "XX");
    const ColumnView XX = read["XX"];
    // Computed in full before anything is written: a window without rows leaves the table as it was.
    const beam::ClippedZone c =
        beam::clip_zone(XX, e1, e2, supports, as_double(d_ecret_ap), as_double(d_ecret_trav));
    set_columns(Moments, {{"e1mod", &c.e1mod}, {"e2mod", &c.e2mod}, {"e1", &c.e1mod}, {"e2", &c.e2mod}});
}

}  // namespace

void def_clipping(py::module_& m) {
    def_function(m, "ecretage",
                 {param("Moments"), param("Carac"), param("d_ecret_ap", 0.025), param("d_ecret_trav", 0.025)},
                 ecretage);
}

}  // namespace brantel::prec
