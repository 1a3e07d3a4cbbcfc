#include "section/law_integrand.hpp"

#include <cmath>
#include <limits>

namespace brantel::section {

namespace {

// Integer exponents up to this stay polynomials; larger ones go through the power branch,
// whose closed form does not need a rule of that many points.
constexpr double max_polynomial_degree = 12;

bool finite(const laws::Law& law) {
    return std::isfinite(law.p[0]) && std::isfinite(law.p[1]) && std::isfinite(law.p[2]) &&
           std::isfinite(law.eps0);
}

// Where the Sargin denominator 1 + (k - 2)·eps/ec vanishes; none for k = 2.
double sargin_pole(const laws::Law& law) {
    const double ec = law.p[1], k = law.p[2];
    return k == 2.0 ? std::numeric_limits<double>::infinity() : -1 / (k - 2) * ec;
}

}  // namespace

LawIntegrand::LawIntegrand(const laws::Law& law) : law_(law), kinks_(law.kinks()) {
    using laws::Family;
    const bool ok = finite(law);
    switch (law.family) {
        case Family::Lin: structured_ = ok; break;
        case Family::ElastoPlastique: structured_ = ok && law.p[1] != 0.0; break;
        case Family::Elasto2: structured_ = ok && law.p[2] != 0.0; break;
        case Family::ParaboleRect:
            structured_ = ok && law.p[2] >= 0.0;
            scale_ = std::fabs(law.p[1]);
            break;
        case Family::Sargin: {
            // Integrated from the stress alone: its primitives lose digits as k nears 2 (they
            // divide by powers of k - 2) and fail at k = 2, where the law is a parabola.
            structured_ = ok && law.p[1] != 0.0;
            // Compression only reaches the pole when it lies at a positive strain; the
            // logarithms of the primitives refuse it and every strain past it.
            const double pole = sargin_pole(law);
            if (std::isfinite(pole) && pole > 0.0) domain_end_ = pole;
            break;
        }
    }
}

Branch LawIntegrand::branch_at(double eps) const {
    using laws::Family;
    Branch br;
    br.kind = BranchKind::Polynomial;
    switch (law_.family) {
        case Family::Lin:
        case Family::ElastoPlastique:
        case Family::Elasto2: br.degree = 1; break;  // straight lines and plateaus
        case Family::ParaboleRect: {
            const double fc = law_.p[0], ec = law_.p[1], n = law_.p[2];
            if (eps <= 0.0 || !(eps <= ec)) break;  // tension or rectangle: constants
            if (n == std::floor(n) && n <= max_polynomial_degree) {
                br.degree = static_cast<int>(n);
            } else {
                br.kind = BranchKind::Power;
                br.a = fc;
                br.ec = ec;
                br.n = n;
            }
            break;
        }
        case Family::Sargin: {
            // fc·(k·nu - nu²)/(1 + (k - 2)·nu), nu = eps/ec: a pole where the denominator vanishes.
            if (eps <= 0.0) break;  // tension: zero
            br.kind = BranchKind::Analytic;
            br.pole = sargin_pole(law_);
            break;
        }
    }
    return br;
}

}  // namespace brantel::section
