// Closed-form integrals of a constant straight boundary element.
//
// Element j runs from (X1, Y1) to (X2, Y2); the collocation point is (Xc, Yc). In the element's
// own frame the element is the segment u ∈ [x1, x2] at the signed distance yloc from the point,
// so r² = u² + yloc², and
//   G_ij = 1/(2π) ∫ ln r ds            = −1/(4π)·[u·ln(u² + y²) − 2u + 2y·arctan(u/y)] from x2 to x1
//   H_ij = 1/(2π) ∫ ∂(ln r)/∂n ds      = 1/(2π)·(arctan(x1/y) − arctan(x2/y))
// with n the element's left unit normal. On the element's line (yloc = 0) the arc-tangent term
// vanishes and H_ij is exactly zero, which callers see as "no value" (the integer 0).
//
// The formulas are templates over the number type and a math policy M (sqrt, log, arctan, pi,
// sq for the square, nonzero for the test of yloc), so that the same text runs on doubles and
// on the interpreter's numbers.
#pragma once
#include <cmath>
#include <numbers>
#include <optional>

namespace brantel::bem {

template <class T>
struct LocalFrame {
    T d;     // length of the element
    T yloc;  // (Pc − Pm)·n: positive when the point lies on the element's left
    T x1;    // ((X1, Y1) − Pc)·t
    T x2;    // ((X2, Y2) − Pc)·t
};

template <class T, class M>
LocalFrame<T> local_frame(const T& X1, const T& Y1, const T& X2, const T& Y2, const T& Xc, const T& Yc,
                          const M& m) {
    const T Xm = (X1 + X2) / 2;
    const T Ym = (Y1 + Y2) / 2;
    const T d = m.sqrt(m.sq(X1 - X2) + m.sq(Y1 - Y2));
    const T xloc = -((Xc - Xm) * (X2 - X1) + (Yc - Ym) * (Y2 - Y1)) / d;
    const T yloc = (-(Xc - Xm) * (Y2 - Y1) + (Yc - Ym) * (X2 - X1)) / d;
    return {d, yloc, xloc - d / 2, xloc + d / 2};
}

// arctan(x1/yloc) − arctan(x2/yloc): the angle under which the element is seen, signed; nothing
// on the element's line. Both kernels share it.
template <class T, class M>
std::optional<T> arctan_span(const LocalFrame<T>& f, const M& m) {
    if (!m.nonzero(f.yloc)) return std::nullopt;
    return m.arctan(f.x1 / f.yloc) - m.arctan(f.x2 / f.yloc);
}

template <class T, class M>
T G_ij(const LocalFrame<T>& f, const std::optional<T>& span, const M& m) {
    const auto& [d, yloc, x1, x2] = f;
    if (span)
        return -1 / (4 * m.pi()) *
               (x1 * m.log(m.sq(x1) + m.sq(yloc)) - x2 * m.log(m.sq(x2) + m.sq(yloc)) + 2 * yloc * *span +
                2 * d);
    return -1 / (4 * m.pi()) *
           (x1 * m.log(m.sq(x1) + m.sq(yloc)) - x2 * m.log(m.sq(x2) + m.sq(yloc)) + 2 * d);
}

template <class T, class M>
std::optional<T> H_ij(const std::optional<T>& span, const M& m) {
    if (!span) return std::nullopt;
    return 1 / (2 * m.pi()) * *span;
}

// The policy for doubles.
struct DoubleMath {
    static double sqrt(double x) { return std::sqrt(x); }
    static double log(double x) { return std::log(x); }
    static double arctan(double x) { return std::atan(x); }
    static double sq(double x) { return x * x; }
    static double pi() { return std::numbers::pi; }
    static bool nonzero(double y) { return y != 0; }
};

// True when the closed forms meet no floating-point exception on doubles: a finite element of
// non-zero length, a point off its end points, quotients that do not overflow. Elsewhere the
// interpreter's numbers warn (or raise) at the exact place, so callers hand such cases to them.
inline bool ordinary(const LocalFrame<double>& f) {
    using std::isfinite;
    if (!(isfinite(f.d) && f.d > 0 && isfinite(f.yloc) && isfinite(f.x1) && isfinite(f.x2))) return false;
    const double r1 = f.x1 * f.x1 + f.yloc * f.yloc, r2 = f.x2 * f.x2 + f.yloc * f.yloc;
    if (!(r1 > 0 && r2 > 0 && isfinite(r1) && isfinite(r2))) return false;
    return f.yloc == 0 || (isfinite(f.x1 / f.yloc) && isfinite(f.x2 / f.yloc));
}

}  // namespace brantel::bem
