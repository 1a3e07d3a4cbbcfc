// Concrete laws (compression positive): the parabola-rectangle and Sargin families with their
// first, second and third primitives in strain.
//
// Every formula is a template over the number type: Real for the fast path, the interpreter's
// numbers on the generic path. Terms are formed in separate statements, left to right, so that
// the generic path raises the same exception as the formula read from left to right would: C++
// leaves the order of two operands unspecified, so no operator may take two computed operands.
#pragma once

namespace brantel::laws {

// Tension (eps <= 0, against the integer 0) gives exactly the integer 0, before any arithmetic.
template <class T>
bool in_tension(const T& eps) { return eps <= 0; }
// Beyond the peak strain the parabola-rectangle stress is fc itself.
template <class T>
bool past_peak(const T& eps, const T& ec) { return !(eps <= ec); }

// ---- parabola-rectangle --------------------------------------------------------------------

template <class T>
T pr_base(const T& eps, const T& ec) { return 1 - eps / ec; }

// The rectangle branches of the primitives; the parabolic branch of each adds one more term,
// which vanishes at eps = ec.
template <class T>
T pr_rect1(const T& eps, const T& ec, const T& n) { return eps - ec / (n + 1); }

// (n+1)·(n+2) and (n+1)·(n+2)·(n+3), recomputed wherever they occur.
template <class T>
T pr_prod2(const T& n) {
    T p = n + 1;
    return p * (n + 2);
}

template <class T>
T pr_prod3(const T& n) {
    T p = pr_prod2(n);
    return p * (n + 3);
}

// ec^m/((n+1)···(n+m)): the constant of the primitive of order m.
template <class T>
T pr_const2(const T& ec, const T& n) {
    T c = pow(ec, 2);
    return c / pr_prod2(n);
}

template <class T>
T pr_const3(const T& ec, const T& n) {
    T c = pow(ec, 3);
    return c / pr_prod3(n);
}

template <class T>
T pr_rect2(const T& eps, const T& ec, const T& n) {
    T s = pow(eps, 2) / 2;
    T t = eps * ec;
    s = s - t / (n + 1);
    return s + pr_const2(ec, n);
}

template <class T>
T pr_rect3(const T& eps, const T& ec, const T& n) {
    T s = pow(eps, 3) / 6;
    T t = pow(eps, 2) * ec;
    s = s - t / (n + 1) / 2;
    t = eps * pow(ec, 2);
    s = s + t / pr_prod2(n);
    return s - pr_const3(ec, n);
}

template <class T>
T paraboleRect(const T& eps, const T& fc, const T& ec, const T& n) {
    if (in_tension(eps)) return T(0);
    if (past_peak(eps, ec)) return fc;
    return fc * (1 - pow(pr_base(eps, ec), n));
}

template <class T>
T paraboleRect_p1(const T& eps, const T& fc, const T& ec, const T& n) {
    if (in_tension(eps)) return T(0);
    if (past_peak(eps, ec)) return fc * pr_rect1(eps, ec, n);
    T s = pr_rect1(eps, ec, n);
    T c = ec / (n + 1);
    T b = pr_base(eps, ec);
    return fc * (s + c * pow(b, n + 1));
}

template <class T>
T paraboleRect_p2(const T& eps, const T& fc, const T& ec, const T& n) {
    if (in_tension(eps)) return T(0);
    if (past_peak(eps, ec)) return fc * pr_rect2(eps, ec, n);
    T s = pr_rect2(eps, ec, n);
    T c = pr_const2(ec, n);
    T b = pr_base(eps, ec);
    return fc * (s - c * pow(b, n + 2));
}

template <class T>
T paraboleRect_p3(const T& eps, const T& fc, const T& ec, const T& n) {
    if (in_tension(eps)) return T(0);
    if (past_peak(eps, ec)) return fc * pr_rect3(eps, ec, n);
    T s = pr_rect3(eps, ec, n);
    T c = pr_const3(ec, n);
    T b = pr_base(eps, ec);
    return fc * (s + c * pow(b, n + 3));
}

template <class T>
T paraboleRect_order(int order, const T& eps, const T& fc, const T& ec, const T& n) {
    switch (order) {
        case 0: return paraboleRect(eps, fc, ec, n);
        case 1: return paraboleRect_p1(eps, fc, ec, n);
        case 2: return paraboleRect_p2(eps, fc, ec, n);
        default: return paraboleRect_p3(eps, fc, ec, n);
    }
}

// ---- Sargin (nu = eps/ec) ------------------------------------------------------------------

// C = (k(k-2) + 1)/(k-2)^2, recomputed wherever it occurs.
template <class T>
T sargin_C(const T& k) {
    T num = k * (k - 2) + 1;
    return num / pow(k - 2, 2);
}

// 1 + (k-2)·nu: the law's denominator and the argument of the primitives' logarithms.
template <class T>
T sargin_D(const T& k, const T& nu) { return 1 + (k - 2) * nu; }

// An antiderivative of x·log(x) - x.
template <class T>
T sargin_j1(const T& x) {
    T s = -pow(x, 2) / 4;
    T x2 = pow(x, 2);
    s = s + x2 * log(x) / 2;
    return s - pow(x, 2) / 2;
}

template <class T>
T Sargin(const T& eps, const T& fc, const T& ec, const T& k) {
    if (in_tension(eps)) return T(0);
    T nu = eps / ec;
    T num = k * nu;
    num = num - pow(nu, 2);
    num = fc * num;
    return num / sargin_D(k, nu);
}

// The primitives share one shape, ec^m·fc·(−nu^(m+1)/(d·(k−2)) + C·bracket), formed in that
// order: the factor first, the bracket's own terms last.
template <class T, class Bracket>
T sargin_primitive(int m, int d, const T& eps, const T& fc, const T& ec, const T& k, Bracket&& bracket) {
    if (in_tension(eps)) return T(0);
    T nu = eps / ec;
    T f = m == 1 ? ec * fc : pow(ec, m) * fc;
    T a = -pow(nu, m + 1);
    a = a / (d * (k - 2));
    T c = sargin_C(k);
    T b = bracket(nu);
    return f * (a + c * b);
}

template <class T>
T Sargin_p1(const T& eps, const T& fc, const T& ec, const T& k) {
    return sargin_primitive(1, 2, eps, fc, ec, k, [&k](const T& nu) {
        T l = log(sargin_D(k, nu));
        return nu - l / (k - 2);
    });
}

template <class T>
T Sargin_p2(const T& eps, const T& fc, const T& ec, const T& k) {
    return sargin_primitive(2, 6, eps, fc, ec, k, [&k](const T& nu) {
        T b = pow(nu, 2) / 2;
        T g = 1 / pow(k - 2, 2);
        T x = sargin_D(k, nu);
        x = x * log(sargin_D(k, nu));
        x = x - 1;
        x = x - (k - 2) * nu;
        b = b - g * x;
        return b - 1 / pow(k - 2, 2);
    });
}

template <class T>
T Sargin_p3(const T& eps, const T& fc, const T& ec, const T& k) {
    return sargin_primitive(3, 24, eps, fc, ec, k, [&k](const T& nu) {
        T b = pow(nu, 3) / 6;
        T g = 1 / pow(k - 2, 3);
        T j = sargin_j1(sargin_D(k, nu));
        j = j - sargin_j1(T(1));
        j = j + (k - 2) * nu;
        return b - g * j;
    });
}

template <class T>
T Sargin_order(int order, const T& eps, const T& fc, const T& ec, const T& k) {
    switch (order) {
        case 0: return Sargin(eps, fc, ec, k);
        case 1: return Sargin_p1(eps, fc, ec, k);
        case 2: return Sargin_p2(eps, fc, ec, k);
        default: return Sargin_p3(eps, fc, ec, k);
    }
}

}  // namespace brantel::laws
