"""The material laws written out in plain Python, formula by formula, in the order of
operations the laws prescribe: an oracle for the bits and result types of brantel.section.lois."""
import math


def paraboleRect(eps, fc=30, ec=0.002, n=2):
    if eps <= 0:
        return 0
    if eps <= ec:
        return fc * (1 - (1 - eps / ec) ** n)
    return fc


def paraboleRect_p1(eps, fc=30, ec=0.002, n=2):
    if eps <= 0:
        return 0
    if eps <= ec:
        return fc * (eps - ec / (n + 1) + ec / (n + 1) * (1 - eps / ec) ** (n + 1))
    return fc * (eps - ec / (n + 1))


def paraboleRect_p2(eps, fc=30, ec=0.002, n=2):
    if eps <= 0:
        return 0
    if eps <= ec:
        return fc * (eps**2 / 2 - eps * ec / (n + 1) + ec**2 / ((n + 1) * (n + 2))
                     - ec**2 / ((n + 1) * (n + 2)) * (1 - eps / ec) ** (n + 2))
    return fc * (eps**2 / 2 - eps * ec / (n + 1) + ec**2 / ((n + 1) * (n + 2)))


def paraboleRect_p3(eps, fc=30, ec=0.002, n=2):
    if eps <= 0:
        return 0
    if eps <= ec:
        return fc * (eps**3 / 6 - eps**2 * ec / (n + 1) / 2 + eps * ec**2 / ((n + 1) * (n + 2))
                     - ec**3 / ((n + 1) * (n + 2) * (n + 3))
                     + ec**3 / ((n + 1) * (n + 2) * (n + 3)) * (1 - eps / ec) ** (n + 3))
    return fc * (eps**3 / 6 - eps**2 * ec / (n + 1) / 2 + eps * ec**2 / ((n + 1) * (n + 2))
                 - ec**3 / ((n + 1) * (n + 2) * (n + 3)))


def Sargin(eps, fc, ec, k):
    if eps <= 0:
        return 0
    nu = eps / ec
    return fc * (k * nu - nu**2) / (1 + (k - 2) * nu)


def Sargin_p1(eps, fc, ec, k):
    if eps <= 0:
        return 0
    nu = eps / ec
    return ec * fc * (-nu**2 / (2 * (k - 2))
                      + (k * (k - 2) + 1) / (k - 2) ** 2 * (nu - math.log(1 + (k - 2) * nu) / (k - 2)))


def Sargin_p2(eps, fc, ec, k):
    if eps <= 0:
        return 0
    nu = eps / ec
    return ec**2 * fc * (-nu**3 / (6 * (k - 2)) + (k * (k - 2) + 1) / (k - 2) ** 2 * (
        nu**2 / 2 - 1 / (k - 2) ** 2 * ((1 + (k - 2) * nu) * math.log(1 + (k - 2) * nu) - 1 - (k - 2) * nu)
        - 1 / (k - 2) ** 2))


def Sargin_p3(eps, fc, ec, k):
    def j1(x):
        return -x**2 / 4 + x**2 * math.log(x) / 2 - x**2 / 2

    if eps <= 0:
        return 0
    nu = eps / ec
    return ec**3 * fc * (-nu**4 / (24 * (k - 2)) + (k * (k - 2) + 1) / (k - 2) ** 2 * (
        nu**3 / 6 - 1 / (k - 2) ** 3 * (j1(1 + (k - 2) * nu) - j1(1) + (k - 2) * nu)))


def ElastoPlastique(eps, fy=345, E=210000.0):
    ec = fy / E
    if abs(eps) < abs(ec):
        return abs(fy / ec) * eps
    return abs(fy) * math.copysign(1, eps)


def ElastoPlastique_p1(eps, fy=345, E=210000.0):
    ec = fy / E
    if abs(eps) < abs(ec):
        return 0.5 * abs(fy / ec) * eps**2
    return abs(fy) * eps * math.copysign(1, eps) - 0.5 * abs(fy) * abs(ec)


def ElastoPlastique_p2(eps, fy=345, E=210000.0):
    ec = fy / E
    if abs(eps) < abs(ec):
        return 0.16666666666666666 * abs(fy / ec) * eps**3
    return (0.5 * abs(fy) * eps**2 * math.copysign(1, eps) - 0.5 * abs(fy) * abs(ec) * eps
            + 0.16666666666666666 * abs(fy * ec**2) * math.copysign(1, eps))


def ElastoPlastique_p3(eps, fy=345, E=210000.0):
    ec = fy / E
    if abs(eps) < abs(ec):
        return 0.041666666666666664 * abs(fy / ec) * eps**4
    return (0.16666666666666666 * abs(fy) * eps**3 * math.copysign(1, eps)
            - 0.25 * abs(fy) * abs(ec) * eps**2
            + 0.16666666666666666 * abs(fy * ec**2) * math.copysign(1, eps) * eps
            - 0.041666666666666664 * abs(fy / ec) * ec**4)


def _elasto2(ep, term, eps, fymax, fymin, E):
    if fymin == None:  # noqa: E711 -- the law compares, it does not test identity
        fymin = -fymax
    fymax, fymin = max(fymax, fymin), min(fymax, fymin)
    eps0 = (fymax + fymin) / E / 2
    return ep(eps - eps0, fymax - E * eps0, E) + term(E * eps0, eps)


def Elasto2(eps, fymax=345, fymin=None, E=210000.0):
    return _elasto2(ElastoPlastique, lambda a, e: a, eps, fymax, fymin, E)


def Elasto2_p1(eps, fymax=345, fymin=None, E=210000.0):
    return _elasto2(ElastoPlastique_p1, lambda a, e: a * e, eps, fymax, fymin, E)


def Elasto2_p2(eps, fymax=345, fymin=None, E=210000.0):
    return _elasto2(ElastoPlastique_p2, lambda a, e: a * e**2 / 2, eps, fymax, fymin, E)


def Elasto2_p3(eps, fymax=345, fymin=None, E=210000.0):
    return _elasto2(ElastoPlastique_p3, lambda a, e: a * e**3 / 6, eps, fymax, fymin, E)


def plastique(eps, fy, Ea=210000000.0, k=0):
    if abs(eps) > fy / Ea:
        if eps > 0:
            return fy + (eps - fy / Ea) * (k - 1) * fy / (0.045 - fy / Ea)
        return -fy - (-eps - fy / Ea) * (k - 1) * fy / (0.045 - fy / Ea)
    return Ea * eps


def lin(eps, E=210000.0):
    return E * eps


def lin_p1(eps, E=210000.0):
    return E * eps**2 / 2


def lin_p2(eps, E=210000.0):
    return E * eps**3 / 6


def lin_p3(eps, E=210000.0):
    return E * eps**4 / 24


FAMILIES = {
    "paraboleRect": [paraboleRect, paraboleRect_p1, paraboleRect_p2, paraboleRect_p3],
    "Sargin": [Sargin, Sargin_p1, Sargin_p2, Sargin_p3],
    "ElastoPlastique": [ElastoPlastique, ElastoPlastique_p1, ElastoPlastique_p2, ElastoPlastique_p3],
    "lin": [lin, lin_p1, lin_p2, lin_p3],
    "Elasto2": [Elasto2, Elasto2_p1, Elasto2_p2, Elasto2_p3],
}
