/*
 * Evaluates a law held as plain numbers and finds the strains where it changes branch. `value`
 * subtracts eps0 and hands `Real` operands to the family's templates, so an operation they refuse
 * reaches the caller as `Fault`. `kinks` goes the other way, adding eps0 to points found in the
 * law's own strain.
 */
#include "laws/law.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "laws/concrete.hpp"
#include "laws/linear.hpp"
#include "laws/real.hpp"
#include "laws/steel.hpp"

namespace brantel::laws {

double Law::value(int order, double eps_given) const {
    const Real eps = Real(eps_given) - Real(eps0);
    const Real a = p[0], b = p[1], c = p[2];
    switch (family) {
        case Family::ParaboleRect:
            return paraboleRect_order(order, eps, a, b, c).value();
        case Family::Sargin:
            return Sargin_order(order, eps, a, b, c).value();
        case Family::ElastoPlastique:
            return ElastoPlastique_order(order, eps, a, b).value();
        case Family::Lin:
            return lin_order(order, eps, a).value();
        case Family::Elasto2:
            return Elasto2_order(order, eps, a, std::optional<Real>(b), c).value();
    }
    return 0.0;
}

Kinks Law::kinks() const {
    // Branch points in the law's own strain, before the offset: at most two.
    std::array<double, 2> k{};
    int n = 0;
    switch (family) {
        case Family::ParaboleRect:
            k[n++] = 0.0;
            // With a peak strain at or below zero, every positive strain is already on the
            // plateau, leaving zero as the only kink.
            if (p[1] > 0.0) k[n++] = p[1];
            break;
        case Family::Sargin:
            k[n++] = 0.0;
            break;
        case Family::ElastoPlastique: {
            double ec = std::fabs(p[0] / p[1]);
            k = {-ec, ec};
            n = 2;
            break;
        }
        case Family::Lin:
            break;
        case Family::Elasto2: {
            // Plain doubles: the branch points to rounding, the law itself decides each strain.
            double hi = std::max(p[0], p[1]), lo = std::min(p[0], p[1]);
            // Plateaus 400 and -200 with E = 200000 give centre 0.0005 and half range 0.0015,
            // hence kinks at -0.001 and 0.002.
            double centre = (hi + lo) / p[2] / 2;
            double ec = std::fabs((hi - p[2] * centre) / p[2]);
            k = {centre - ec, centre + ec};
            n = 2;
            break;
        }
    }
    Kinks out;
    for (int i = 0; i < n; ++i) {
        const double x = k[i] + eps0;
        // Drops the inf or nan left by a zero modulus and merges equal points, as when a zero
        // yield stress puts both at eps0.
        if (std::isfinite(x) && (out.count == 0 || x != out.at[out.count - 1])) out.at[out.count++] = x;
    }
    if (out.count == 2 && out.at[1] < out.at[0]) std::swap(out.at[0], out.at[1]);
    return out;
}

}  // namespace brantel::laws
