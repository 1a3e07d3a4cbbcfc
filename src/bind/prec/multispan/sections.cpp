#include "common/function.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

void def_intcarac(py::module_& m) {
    def_function(m, "intcarac", {param("Moments"), param("Carac")}, [](py::object Moments, py::object Carac) {
        using namespace pybind11::literals;
        // Every column read is checked before the first is written (numpy.interp would read a
        // block of columns as its first column, or fail without naming it); a missing one still
        // fails at its turn, after the columns before it.
        check_columns(Moments, {"XX"});
        check_columns(Carac, {"XX", "B", "I", "v", "v'", "h", "d", "d'"});
        py::object interp = names().np.get().attr("interp");
        // Every row of Carac takes part, support or section point; the caller's Carac stays as
        // it is, and the later functions take a Carac of support rows only.
        for (const char* name : {"B", "I", "v", "v'", "h", "d", "d'"}) {
            py::str key(name);
            Moments[key] =
                interp(Moments[py::str("XX")], Carac[py::str("XX")], Carac[key], "period"_a = py::none());
        }
    });
}

}  // namespace brantel::prec
