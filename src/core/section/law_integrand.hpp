// A law of the material-law module as the edge integration sees it: its values come from the
// law's own formulas, its kinks and branches from its family, so that the pieces between kinks
// are integrated exactly wherever the branch is a polynomial or a power of (1 - eps/ec).
#pragma once

#include <limits>

#include "laws/law.hpp"
#include "section/edge_law.hpp"

namespace brantel::section {

class LawIntegrand final : public EdgeLaw {
  public:
    explicit LawIntegrand(const laws::Law& law);

    // Throws laws::Fault where the law-list element would raise.
    double value(int order, double eps) const override { return law_.value(order, eps); }
    bool structured() const override { return structured_; }
    Branch branch_at(double eps) const override;
    std::span<const double> kinks() const override { return kinks_.view(); }
    double strain_scale() const override { return scale_; }
    double domain_end() const override { return domain_end_; }
    // Asked for every edge, hence inline.
    bool beyond_domain(double eps) const override {
        if (!(domain_end_ < std::numeric_limits<double>::infinity()) || !(eps > 0.0)) return false;
        // The logarithms' argument 1 + (k - 2)·nu, nu = eps/ec, formed as the primitives form it.
        const double nu = eps / law_.p[1];
        return 1 + (law_.p[2] - 2) * nu <= 0.0;
    }

    const laws::Law& law() const { return law_; }

  private:
    laws::Law law_;
    laws::Kinks kinks_;
    bool structured_ = false;
    double scale_ = 0.0;
    double domain_end_ = std::numeric_limits<double>::infinity();
};

}  // namespace brantel::section
