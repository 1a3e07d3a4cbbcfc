// brantel.prec.trace: parabolic tendon profile of a continuous beam, written into the caller's
// Moments table.
#include "beam/parabolic.hpp"
#include "common/function.hpp"
#include "common/module.hpp"
#include "prec/beam_tables.hpp"
#include "prec/errors.hpp"

namespace {

using namespace brantel;
using namespace brantel::prec;

void traceparabolique(py::object Moments, py::object CaracTrav, py::object h) {
    // Without rows nothing is read, and the column keeps the integer type of its start value:
    // no row turns it into floats.
    if (py::len(Moments) == 0) {
        Moments[py::str("ycable")] = py::int_(0);
        return;
    }
    ColumnsOnDemand c(Moments, {"XX"});
    const ColumnView XX = c["XX"];
    // A span reads the support after it: a table of fewer than two supports lacks label 1.
    if (py::len(CaracTrav) < 2) {
        PyErr_SetObject(PyExc_KeyError, py::int_(1).ptr());
        throw py::error_already_set();
    }
    const beam::TendonSupports s{by_label(CaracTrav, "XX"),       by_label(CaracTrav, "Milieu"),
                                 by_label(CaracTrav, "dtrav"),    by_label(CaracTrav, "dap"),
                                 by_label(CaracTrav, "Xparab_g"), by_label(CaracTrav, "Xparab_d")};
    // Computed in full before anything is written: a failure leaves the table as it was.
    const beam::TendonProfile p = beam::parabolic_profile(XX, s, as_double(h));
    set_column(Moments, "ycable", p.ycable);
    set_column(Moments, "a", p.a);
}

}  // namespace

PYBIND11_MODULE(trace, m) {
    brantel::ModuleOptions options;
    brantel::prec::register_beam_errors();
    brantel::def_function(m, "traceparabolique", {param("Moments"), param("CaracTrav"), param("h")},
                          traceparabolique);
}
