// What the edge integration asks of a stress-strain law: values of the stress and of its
// three primitives, and, when the law is known in detail, where its branches change and what
// each branch is, so that every piece between kinks can be integrated exactly.
#pragma once

#include <limits>
#include <span>

namespace brantel::section {

enum class BranchKind {
    Polynomial,  // stress polynomial in the strain, of degree `degree`
    Power,       // stress = a - a * (1 - eps/ec)^n, 0 <= 1 - eps/ec on the branch
    Analytic,    // analytic but for a pole at the strain `pole` (none when not finite), and
                 // not to be integrated at or beyond it, seen from zero strain
};

struct Branch {
    BranchKind kind = BranchKind::Polynomial;
    int degree = 0;
    double a = 0.0, ec = 1.0, n = 1.0;
    double pole = 0.0;
};

class EdgeLaw {
public:
    virtual ~EdgeLaw() = default;

    // order 0: stress; 1, 2, 3: its successive primitives in strain.
    virtual double value(int order, double eps) const = 0;

    // True when branch_at() describes every branch: the integration then never needs the
    // primitives.
    virtual bool structured() const { return false; }
    // The branch that holds the strain eps (away from kinks).
    virtual Branch branch_at(double /*eps*/) const { return {}; }
    // Strains where the law changes branch, ascending.
    virtual std::span<const double> kinks() const { return {}; }
    // A strain under which differences of the primitives lose accuracy, beside the strains
    // themselves (for laws whose primitives carry terms of that size).
    virtual double strain_scale() const { return 0.0; }
    // Where the law's domain ends, seen from zero strain: the primitives do not exist at or
    // beyond this strain. Not finite when the domain has no end or none is known.
    virtual double domain_end() const { return std::numeric_limits<double>::infinity(); }
    // Whether the primitives do not exist at the strain eps, decided as the law's own formulas
    // decide it (to the rounding of their terms, not of domain_end()).
    virtual bool beyond_domain(double /*eps*/) const { return false; }
};

}  // namespace brantel::section
