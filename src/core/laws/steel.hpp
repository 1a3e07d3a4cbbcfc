// Steel laws: the symmetric elastic-perfectly-plastic family, the two-plateau family built on
// it, and the single law `plastique` with a straight post-yield branch.
//
// Templates over the number type, terms formed left to right (see concrete.hpp).
#pragma once

#include <optional>

namespace brantel::laws {

// The factors (1/6) and (1/24) of the formulas: float constants, nothing is divided by 6 or 24.
inline constexpr double one_sixth = 1.0 / 6;
inline constexpr double one_24th = 1.0 / 24;

// ---- ElastoPlastique (ec = fy/E; elastic while abs(eps) < abs(ec)) ------------------------

template <class T>
bool ep_elastic(const T& eps, const T& ec) {
    T a = abs(eps);
    return a < abs(ec);
}

// s of the formulas: math.copysign(1, eps), called anew wherever it occurs.
template <class T>
T ep_sign(const T& eps) { return copysign(T(1), eps); }

// 0.5·abs(fy)·abs(ec)
template <class T>
T ep_half_plateau(const T& fy, const T& ec) {
    T h = 0.5 * abs(fy);
    return h * abs(ec);
}

template <class T>
T ElastoPlastique(const T& eps, const T& fy, const T& E) {
    T ec = fy / E;
    if (ep_elastic(eps, ec)) return abs(fy / ec) * eps;
    T a = abs(fy);
    return a * ep_sign(eps);
}

template <class T>
T ElastoPlastique_p1(const T& eps, const T& fy, const T& E) {
    T ec = fy / E;
    if (ep_elastic(eps, ec)) {
        T a = 0.5 * abs(fy / ec);
        return a * pow(eps, 2);
    }
    T a = abs(fy) * eps;
    a = a * ep_sign(eps);
    return a - ep_half_plateau(fy, ec);
}

template <class T>
T ElastoPlastique_p2(const T& eps, const T& fy, const T& E) {
    T ec = fy / E;
    if (ep_elastic(eps, ec)) {
        T a = one_sixth * abs(fy / ec);
        return a * pow(eps, 3);
    }
    T a = 0.5 * abs(fy);
    a = a * pow(eps, 2);
    a = a * ep_sign(eps);
    T h = ep_half_plateau(fy, ec);
    a = a - h * eps;
    T b = one_sixth * abs(fy * pow(ec, 2));
    return a + b * ep_sign(eps);
}

template <class T>
T ElastoPlastique_p3(const T& eps, const T& fy, const T& E) {
    T ec = fy / E;
    if (ep_elastic(eps, ec)) {
        T a = one_24th * abs(fy / ec);
        return a * pow(eps, 4);
    }
    T a = one_sixth * abs(fy);
    a = a * pow(eps, 3);
    a = a * ep_sign(eps);
    T h = 0.25 * abs(fy);
    h = h * abs(ec);
    a = a - h * pow(eps, 2);
    T b = one_sixth * abs(fy * pow(ec, 2));
    b = b * ep_sign(eps);
    a = a + b * eps;
    T c = one_24th * abs(fy / ec);
    return a - c * pow(ec, 4);
}

template <class T>
T ElastoPlastique_order(int order, const T& eps, const T& fy, const T& E) {
    switch (order) {
        case 0: return ElastoPlastique(eps, fy, E);
        case 1: return ElastoPlastique_p1(eps, fy, E);
        case 2: return ElastoPlastique_p2(eps, fy, E);
        default: return ElastoPlastique_p3(eps, fy, E);
    }
}

// ---- Elasto2: two plateaus ------------------------------------------------------------------

// The plateaus as the law reads them: a missing fymin is -fymax, then fymax = max(fymax, fymin)
// and fymin = min(fymax, fymin) with the interpreter's max/min (the first argument wins a tie).
template <class T>
struct Plateaus {
    T fymax, fymin;
};

template <class T>
Plateaus<T> elasto2_plateaus(const T& fymax, const std::optional<T>& fymin_given) {
    T fymin = fymin_given ? *fymin_given : -fymax;
    T hi = fymin > fymax ? fymin : fymax;
    T lo = fymin < fymax ? fymin : fymax;
    return {hi, lo};
}

// The ElastoPlastique function of the same order, evaluated on the strain measured from the
// centre eps0 of the elastic range with the half range as yield stress, plus the term that
// keeps the derivative chain. `resolve()` gives that function as `ep(eps, fy, E)`: at the
// interpreter level it is looked up by name, after eps0 and before the call's arguments.
template <class T, class Resolve>
T Elasto2_order(int order, const T& eps, const T& fymax, const std::optional<T>& fymin, const T& E,
                Resolve&& resolve) {
    Plateaus<T> pl = elasto2_plateaus(fymax, fymin);
    T eps0 = (pl.fymax + pl.fymin) / E / 2;
    auto ep = resolve();
    T shifted = eps - eps0;
    T half = pl.fymax - E * eps0;
    T base = ep(shifted, half, E);
    T term = E * eps0;
    switch (order) {
        case 0: return base + term;
        case 1: return base + term * eps;
        case 2:
            term = term * pow(eps, 2);
            return base + term / 2;
        default:
            term = term * pow(eps, 3);
            return base + term / 6;
    }
}

template <class T>
T Elasto2_order(int order, const T& eps, const T& fymax, const std::optional<T>& fymin, const T& E) {
    return Elasto2_order(order, eps, fymax, fymin, E, [order] {
        return [order](const T& e, const T& fy, const T& m) { return ElastoPlastique_order(order, e, fy, m); };
    });
}

// ---- plastique ------------------------------------------------------------------------------

// Linear with modulus Ea up to the yield strain fy/Ea (included), then the straight line from
// fy there to k·fy at the strain 0.045, mirrored for negative strains, with no end.
template <class T>
T plastique(const T& eps, const T& fy, const T& Ea, const T& k) {
    T a = abs(eps);
    if (a > fy / Ea) {
        if (eps > 0) {
            T rise = eps - fy / Ea;
            rise = rise * (k - 1) * fy;
            rise = rise / (0.045 - fy / Ea);
            return fy + rise;
        }
        T m = -fy;
        T rise = -eps;
        rise = rise - fy / Ea;
        rise = rise * (k - 1) * fy;
        rise = rise / (0.045 - fy / Ea);
        return m - rise;
    }
    return Ea * eps;
}

}  // namespace brantel::laws
