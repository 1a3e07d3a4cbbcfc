#include "section/objective.hpp"

#include <cmath>

#include "laws/law.hpp"

namespace brantel::section {

double python_square(double x) {
    if (!std::isfinite(x)) throw laws::Fault();
    double two = 2.0;
    asm volatile("" : "+m"(two));  // keeps the compiler from turning pow(x, 2.0) into x*x
    const double r = std::pow(x, two);
    if (!std::isfinite(r)) throw laws::Fault();
    return r;
}

double squared_distance(const Shares& reached, const Shares& sought, bool with_my) {
    double f = python_square(reached.n - sought.n);
    f = f + python_square(reached.mx - sought.mx);
    if (with_my) f = f + python_square(reached.my - sought.my);
    return f;
}

}  // namespace brantel::section
