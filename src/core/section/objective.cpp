/*
 * Refuses non-finite squares and turns a residual norm into search tolerances.
 */
#include "section/objective.hpp"

#include <cmath>

#include "laws/law.hpp"
#include "numeric/pypow.hpp"

namespace brantel::section {

double square(double x) {
    if (!std::isfinite(x)) throw laws::Fault();
    const double r = pow_square(x);
    // A finite x can still overflow here: 1e200 squared exceeds the double range.
    if (!std::isfinite(r)) throw laws::Fault();
    return r;
}

RefineTolerances refine_tolerances(double tol) {
    const double norm = 1e-3 * tol;
    return {1e-12, norm * norm};
}

}  // namespace brantel::section
