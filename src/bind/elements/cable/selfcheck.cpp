// The self-check: the reference cable of a tower, cross-checked against another frame-analysis
// program, run by unittest when the module is executed as the main program.
#include "common/module.hpp"
#include "common/pyclass.hpp"
#include "elements/cable/parts.hpp"

namespace brantel::cable_bind {

// The base class is read from the module's own unittest attribute, so that import must come before
// this call. The tests reach the cable functions through names(), at the time they run.
void define_test(py::module_& m) {
    py::tuple bases = py::make_tuple(m.attr("unittest").attr("TestCase"));
    py::object cls =
        make_class(m, "Test", bases,
                   "Câble de référence d'un pylône, recoupé avec un autre logiciel de calcul de "
                   "structures : longueur à vide pour une tension donnée, puis tension à l'ancrage "
                   "quand l'autre ancrage se déplace.");
    using Args = const std::vector<py::object>&;
    // Runs before each test. q and ES both derive from S: about 0.6937 for q and 555750 for ES. L0
    // is the expected answer of test_longvide and an input of test_tensionini.
    add_method(cls, "setUp", {}, [](py::handle self, Args) -> py::object {
        self.attr("x") = 233.651;
        self.attr("y") = 204.258;
        self.attr("S") = 0.0028499999999999997;
        const double S = self.attr("S").cast<double>();
        self.attr("q") = S * 78.5 + 0.47;
        self.attr("F0") = py::int_(2102);
        self.attr("ES") = 195000000.0 * S;
        self.attr("L0") = 309.2085248697302;
        return py::none();
    });
    add_method(cls, "test_longvide", {}, [](py::handle self, Args) -> py::object {
        py::tuple r(py::module_::import("builtins")
                        .attr("tuple")(names().longvide.get()(self.attr("F0"), self.attr("x"), self.attr("y"),
                                                              self.attr("q"), self.attr("ES"))));
        // Compares to seven decimal places, the default; only the length is checked, not the two
        // reactions that follow it.
        self.attr("assertAlmostEqual")(r[0], self.attr("L0"));
        return py::none();
    });
    add_method(cls, "test_tensionini", {}, [](py::handle self, Args) -> py::object {
        const double sol[] = {606.114115797475, 7416.918875720314};
        // With L0 held fixed, x goes from 233.651 to 231.651, then to 237.651. Bringing the
        // anchors closer slackens the cable, to about 606, and moving them apart tightens it, to
        // about 7417, against the 2102 of the unshifted cable.
        const int shift[] = {-2, 4};
        for (int i = 0; i < 2; ++i) {
            py::object x = py::object(self.attr("x")) + py::int_(shift[i]);
            py::object HV =
                names().tensionini.get()(self.attr("L0"), x, self.attr("y"), self.attr("q"), self.attr("ES"));
            py::object H0 = HV[py::int_(0)], V0 = HV[py::int_(1)];
            py::object F = (H0 * H0 + V0 * V0).attr("__pow__")(0.5);
            self.attr("assertAlmostEqual")(F, sol[i]);
        }
        return py::none();
    });
}

}  // namespace brantel::cable_bind
