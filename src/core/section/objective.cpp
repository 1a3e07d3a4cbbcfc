#include "section/objective.hpp"

#include <cmath>

#include "laws/law.hpp"

namespace brantel::section {

double square(double x) {
    if (!std::isfinite(x)) throw laws::Fault();
    double two = 2.0;
    asm volatile("" : "+m"(two));  // keeps the compiler from turning pow(x, 2.0) into x*x
    const double r = std::pow(x, two);
    if (!std::isfinite(r)) throw laws::Fault();
    return r;
}

RefineTolerances refine_tolerances(double tol) {
    const double norm = 1e-3 * tol;
    return {1e-12, norm * norm};
}

}  // namespace brantel::section
