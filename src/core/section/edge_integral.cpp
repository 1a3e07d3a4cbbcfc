#include "section/edge_integral.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "laws/law.hpp"
#include "section/gauss.hpp"
#include "section/law_integrand.hpp"

namespace brantel::section {

namespace {

// Below this ratio of strain range to strain size, the differences of primitives lose more
// than three digits (the moment integral divides a difference of third primitives by the cube
// of the range), and a Gauss rule on the stress is used instead.
constexpr double primitive_span = 0.1;
// Points of the Gauss rule on pieces of a law known only to be smooth there.
constexpr int smooth_points = 10;
// Points of the Gauss rule on power branches away from their singular end.
constexpr int power_points = 10;

struct Acc {
    double i1 = 0.0, i2 = 0.0;
};

// Gauss rule for f(τ)·τ and f(τ)·τ² on [ta, tb].
template <class F>
void gauss_piece(Acc& acc, int m, double ta, double tb, F&& f) {
    const GaussRule& rule = gauss_rule(m);
    const double h = tb - ta;
    for (int i = 0; i < m; ++i) {
        double t = ta + h * rule.nodes[i];
        double v = h * rule.weights[i] * f(t);
        acc.i1 += v * t;
        acc.i2 += v * t * t;
    }
}

// ∫ u^n·(u - r)^k du over [ua, ub], k = 0, 1, 2, in closed form, with r the end nearer to
// u = 0: accurate when the range reaches near u = 0 compared with its length (the only case it
// is used for), since the terms in r are then small.
std::array<double, 3> power_moments(double ua, double ub, double r, double n) {
    auto p = [](double u, double e) { return u > 0.0 ? std::pow(u, e) : 0.0; };
    const double d1 = p(ub, n + 1) - p(ua, n + 1);
    const double d2 = p(ub, n + 2) - p(ua, n + 2);
    const double d3 = p(ub, n + 3) - p(ua, n + 3);
    return {d1 / (n + 1), d2 / (n + 2) - r * d1 / (n + 1),
            d3 / (n + 3) - 2 * r * d2 / (n + 2) + r * r * d1 / (n + 1)};
}

// Power branch a - a·w^n with w = 1 - s/ec, on τ in [ta, tb] where s = s0 + τ·d.
void power_piece(Acc& acc, const Branch& br, double s0, double d, double ta, double tb) {
    auto w_at = [&](double t) { return std::max(0.0, 1 - (s0 + t * d) / br.ec); };
    // The constant part.
    acc.i1 += br.a * (tb * tb - ta * ta) / 2;
    acc.i2 += br.a * (tb * tb * tb - ta * ta * ta) / 3;
    const double ua = w_at(ta), ub = w_at(tb);
    Acc w;
    if (std::min(ua, ub) < std::fabs(ub - ua)) {
        // τ = te + (u - ue)/g with g = dw/dτ, from the end e where w is smaller.
        const double g = -d / br.ec;
        const bool a_end = ua <= ub;
        const double te = a_end ? ta : tb, ue = a_end ? ua : ub;
        auto [m0, m1, m2] = power_moments(ua, ub, ue, br.n);
        w.i1 = te / g * m0 + m1 / (g * g);
        w.i2 = te * te / g * m0 + 2 * te / (g * g) * m1 + m2 / (g * g * g);
    } else {
        gauss_piece(w, power_points, ta, tb, [&](double t) { return std::pow(w_at(t), br.n); });
    }
    acc.i1 -= br.a * w.i1;
    acc.i2 -= br.a * w.i2;
}

// A branch analytic but for a pole: Gauss rules on pieces no longer than their distance to the
// pole, which keeps each rule converged to rounding (the pieces shrink geometrically towards
// it). At or beyond the pole the law list itself cannot be integrated: left to the interpreter.
template <class F>
void analytic_piece(Acc& acc, const Branch& br, double s0, double d, double ta, double tb, F&& sigma) {
    if (!std::isfinite(br.pole)) {
        gauss_piece(acc, smooth_points, ta, tb, sigma);
        return;
    }
    const double sa = s0 + ta * d, sb = s0 + tb * d;
    if (br.pole > 0.0 ? std::max(sa, sb) >= br.pole : std::min(sa, sb) <= br.pole) throw laws::Fault();
    const double tp = (br.pole - s0) / d;
    const bool a_near = std::fabs(tp - ta) < std::fabs(tp - tb);
    const double tnear = a_near ? ta : tb;
    double cur = a_near ? tb : ta;
    while (cur != tnear) {
        double next = cur + (tp - cur) / 2;
        if (next == cur || std::fabs(tp - next) <= std::fabs(tp - tnear)) next = tnear;
        gauss_piece(acc, smooth_points, std::min(cur, next), std::max(cur, next), sigma);
        cur = next;
    }
}

// The primitives that the integration by parts takes at the ends of the range.
struct EndPrimitives {
    double p1b, p2a, p2b, p3a, p3b;
};
template <class Law>
EndPrimitives end_primitives(const Law& law, double s0, double s1) {
    return {law.value(1, s1), law.value(2, s0), law.value(2, s1), law.value(3, s0), law.value(3, s1)};
}

// The whole range by parts, through the primitives: exact whatever the kinks inside.
template <class Law>
ApexIntegrals by_parts(const Law& law, double s0, double s1) {
    const double d = s1 - s0;
    const auto [p1, p2a, p2b, p3a, p3b] = end_primitives(law, s0, s1);
    const double d2 = d * d;
    return {p1 / d - (p2b - p2a) / d2, p1 / d - 2 * p2b / d2 + 2 * (p3b - p3a) / (d2 * d)};
}

// The integrals for any law: written once, compiled for the laws of the law module (whose calls
// the compiler then makes directly) and for any other.
template <class Law>
ApexIntegrals apex_integrals_of(const Law& law, double s0, double s1) {
    const double d = s1 - s0;
    if (d == 0.0) {
        double v = law.value(0, s0);
        return {v / 2, v / 3};
    }
    const bool structured = law.structured();
    if (!structured) {
        double scale = std::max({std::fabs(s0), std::fabs(s1), law.strain_scale()});
        if (std::fabs(d) >= primitive_span * scale) return by_parts(law, s0, s1);
        // A short range is integrated from the stress alone, but it is no more integrable than a
        // long one where the primitives do not exist: a law whose stress has a pole in the range
        // (Sargin with k < 2) has a finite stress beyond it, and only its primitives refuse.
        end_primitives(law, s0, s1);
    }
    // Breakpoints in τ at the kinks strictly inside the strain range.
    std::array<double, 8> cuts;
    int ncuts = 0;
    cuts[ncuts++] = 0.0;
    const double lo = std::min(s0, s1), hi = std::max(s0, s1);
    for (double k : law.kinks()) {
        if (k > lo && k < hi && ncuts < static_cast<int>(cuts.size()) - 1) cuts[ncuts++] = (k - s0) / d;
    }
    for (int i = 2; i < ncuts; ++i)  // a few kinks: insertion sort
        for (int j = i; j > 1 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    cuts[ncuts++] = 1.0;

    Acc acc;
    auto sigma = [&](double t) { return law.value(0, s0 + t * d); };
    for (int i = 0; i + 1 < ncuts; ++i) {
        const double ta = cuts[i], tb = cuts[i + 1];
        if (!(tb > ta)) continue;
        if (!structured) {
            gauss_piece(acc, smooth_points, ta, tb, sigma);
            continue;
        }
        const Branch br = law.branch_at(s0 + (ta + tb) / 2 * d);
        switch (br.kind) {
            case BranchKind::Power:
                power_piece(acc, br, s0, d, ta, tb);
                break;
            case BranchKind::Analytic:
                analytic_piece(acc, br, s0, d, ta, tb, sigma);
                break;
            case BranchKind::Polynomial:
                // Degree + 2 with the weights τ, τ²: exact with (degree + 4)/2 points.
                gauss_piece(acc, std::min(std::max(1, (br.degree + 4) / 2), max_gauss_points), ta, tb, sigma);
                break;
        }
    }
    return {acc.i1, acc.i2};
}

// The shares of the triangle (origin, p1, p2).
template <class Law>
Shares triangle_shares(double x1, double y1, double x2, double y2, const Plane& plane, const Law& law) {
    // The strain at the origin is epsm + courbx·0 + courby·0: not a number when a curvature is
    // infinite. A strain that is not a number anywhere on the triangle leaves its stresses, and so
    // the edge's shares, undefined: they are NaN rather than the shares of some other plane.
    const bool finite_curvatures = std::isfinite(plane.courbx) && std::isfinite(plane.courby);
    const double s0 = finite_curvatures ? plane.epsm : std::numeric_limits<double>::quiet_NaN();
    const double s1 = plane.strain(x1, y1), s2 = plane.strain(x2, y2);
    if (std::isnan(s0) || std::isnan(s1) || std::isnan(s2)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan};
    }
    const double D = x1 * y2 - x2 * y1;  // twice the signed area of (origin, p1, p2)
    if (D == 0.0) return {};
    struct Vertex {
        double x, y, s;
    };
    std::array<Vertex, 3> v{Vertex{0.0, 0.0, s0}, Vertex{x1, y1, s1}, Vertex{x2, y2, s2}};
    // By increasing strain, equal strains keeping their order (an insertion sort: stable, and
    // free of the buffer std::stable_sort would allocate for every edge).
    if (v[1].s < v[0].s) std::swap(v[0], v[1]);
    if (v[2].s < v[1].s) {
        std::swap(v[1], v[2]);
        if (v[1].s < v[0].s) std::swap(v[0], v[1]);
    }
    const Vertex &lo = v[0], &mid = v[1], &hi = v[2];

    Shares out;
    if (!(hi.s > lo.s)) {
        // Uniform strain: stress times area, and the centroid (p1 + p2)/3 for the moments. A
        // strain where the primitives do not exist is refused as a range reaching it is, though
        // the stress alone may have a value there.
        if (law.beyond_domain(lo.s)) throw std::domain_error("math domain error");
        double n = law.value(0, lo.s) * D / 2;
        return {n, n * (y1 + y2) / 3, n * (x1 + x2) / 3};
    }
    // The point of the edge lo-hi at the middle strain; the base of both parts runs from it to mid.
    const double t = (mid.s - lo.s) / (hi.s - lo.s);
    const double gx = (mid.x + (lo.x + t * (hi.x - lo.x))) / 2;
    const double gy = (mid.y + (lo.y + t * (hi.y - lo.y))) / 2;
    auto add = [&](const Vertex& apex, double weight) {
        if (weight == 0.0) return;
        ApexIntegrals a = apex_integrals_of(law, apex.s, mid.s);
        out.n += weight * a.i1;
        out.mx += weight * (apex.y * a.i1 + (gy - apex.y) * a.i2);
        out.my += weight * (apex.x * a.i1 + (gx - apex.x) * a.i2);
    };
    add(lo, t * D);
    add(hi, (1 - t) * D);
    return out;
}

// The shares of the triangle (apex, p1, p2) for the apex at the point of the strain's gradient
// line through the origin where the strain lies halfway from zero to the end of the law's domain;
// nothing when there is no such point (a uniform or nearly uniform plane, or one not finite).
template <class Law>
[[gnu::noinline]] std::optional<Shares> shares_from_inside(double x1, double y1, double x2, double y2,
                                                           const Plane& plane, const Law& law) {
    const double g = std::hypot(plane.courby, plane.courbx);
    const double reach = (law.domain_end() / 2 - plane.epsm) / g;
    const double ox = reach * (plane.courby / g), oy = reach * (plane.courbx / g);
    if (!std::isfinite(ox) || !std::isfinite(oy)) return std::nullopt;
    const Plane moved{plane.courby, plane.courbx, plane.strain(ox, oy)};
    const Shares s = triangle_shares(x1 - ox, y1 - oy, x2 - ox, y2 - oy, moved, law);
    return Shares{s.n, s.mx + oy * s.n, s.my + ox * s.n};
}

// The shares of the edge from a common apex: the origin, unless the law cannot be integrated at
// the origin's strain, so that the triangles reach the end of the law's domain only where the
// section's own points do. Without another apex, the section's strains are (practically) the
// origin's.
template <class Law>
Shares edge_shares_of(double x1, double y1, double x2, double y2, const Plane& plane, const Law& law) {
    if (law.beyond_domain(plane.epsm)) [[unlikely]] {
        if (auto s = shares_from_inside(x1, y1, x2, y2, plane, law)) return *s;
    }
    return triangle_shares(x1, y1, x2, y2, plane, law);
}

}  // namespace

ApexIntegrals apex_integrals(const EdgeLaw& law, double s0, double s1) {
    return apex_integrals_of(law, s0, s1);
}

Shares edge_shares(double x1, double y1, double x2, double y2, const Plane& plane, const EdgeLaw& law) {
    return edge_shares_of(x1, y1, x2, y2, plane, law);
}

Shares edge_shares(double x1, double y1, double x2, double y2, const Plane& plane, const LawIntegrand& law) {
    return edge_shares_of(x1, y1, x2, y2, plane, law);
}

}  // namespace brantel::section
