// The distance the strain-plane search minimises: the sum of the squared differences between
// the resultants reached and the ones sought, each square being the interpreter's x ** 2.
#pragma once

namespace brantel::section {

// x ** 2 for a float x: the C library's pow, whose last bit may differ from x*x. Throws
// laws::Fault where the interpreter would overflow or where a non-finite operand takes its
// special cases. (Other number types bring their own `square`, found by argument lookup.)
double square(double x);

// The stopping tolerances of a search resumed because a run with scipy's defaults (1e-4 on the
// planes and on the distance) stopped above the residual norm `tol`: with strains of order 1e-3
// and a squared distance, those defaults leave norms near 1e-2. The planes are refined to 1e-12
// and the distance to (1e-3·tol)², a norm a thousand times finer than the one accepted.
struct RefineTolerances {
    double xatol, fatol;
};
RefineTolerances refine_tolerances(double tol);

// How many times such a search is resumed at most, each time from the best plane so far.
constexpr int refine_restarts = 3;

// (Ne - N)**2 + (Mxe - Mx)**2, plus (Mye - My)**2 when `with_my`, added left to right.
template <class T>
T squared_distance(const T& Ne, const T& Mxe, const T& Mye, const T& N, const T& Mx, const T& My, bool with_my) {
    T f = square(Ne - N) + square(Mxe - Mx);
    if (with_my) f = f + square(Mye - My);
    return f;
}

}  // namespace brantel::section
