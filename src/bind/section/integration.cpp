// brantel.section.integration: the share of one contour edge in the resultants of a section.
//
// A law list made by lois is evaluated in the core; any other list of four callables
// (stress, then its first three primitives) is called through the interpreter. The core
// answers with laws::Fault wherever the law itself would raise: the edge is then done again
// through the list's own callables, which raise (or answer) as they do.
#include <array>
#include <optional>

#include "common/function.hpp"
#include "common/module.hpp"
#include "common/native_law.hpp"
#include "common/number.hpp"
#include "section/edge_integral.hpp"
#include "section/law_integrand.hpp"

namespace py = pybind11;
using namespace brantel;
using section::EdgeLaw;

namespace {

// The four callables of a law list, called with a float strain; results read as floats. The
// domain is the recognised law's, when there is one: the callables then are its own.
class CallableLaw final : public EdgeLaw {
  public:
    CallableLaw(py::handle loi, const EdgeLaw* known) : known_(known) {
        for (int order = 0; order < 4; ++order) f_[order] = loi[py::int_(order)];
    }
    double value(int order, double eps) const override { return as_double(f_[order](eps)); }
    double domain_end() const override { return known_ ? known_->domain_end() : EdgeLaw::domain_end(); }
    bool beyond_domain(double eps) const override { return known_ && known_->beyond_domain(eps); }

  private:
    std::array<py::object, 4> f_;
    const EdgeLaw* known_;
};

double item(py::handle seq, int i) { return as_double(seq[py::int_(i)]); }

py::tuple int_seg(py::handle p1, py::handle p2, py::handle defo, py::handle loi) {
    const double x1 = item(p1, 0), y1 = item(p1, 1), x2 = item(p2, 0), y2 = item(p2, 1);
    const section::Plane plane{item(defo, 0), item(defo, 1), item(defo, 2)};
    section::Shares s;
    std::optional<section::LawIntegrand> known;
    bool done = false;
    if (auto law = native_law(loi)) {
        known.emplace(*law);
        try {
            s = section::edge_shares(x1, y1, x2, y2, plane, *known);
            done = true;
        } catch (const laws::Fault&) {
        }
    }
    if (!done) s = section::edge_shares(x1, y1, x2, y2, plane, CallableLaw(loi, known ? &*known : nullptr));
    return py::make_tuple(s.n, s.mx, s.my);
}

}  // namespace

PYBIND11_MODULE(integration, m) {
    ModuleOptions options;
    def_function(m, "int_seg", {param("p1"), param("p2"), param("defo"), param("loi")}, &int_seg,
                 "Share (dN, dMx, dMy) of the edge p1 -> p2 of a counter-clockwise contour in the\n"
                 "resultants N = ∫σ dA, Mx = ∫σ·y dA, My = ∫σ·x dA of the strain plane\n"
                 "defo = [courby, courbx, epsm] (strain epsm + courbx·y + courby·x), for the\n"
                 "contour's law list loi = [sigma, P1, P2, P3].");
}
