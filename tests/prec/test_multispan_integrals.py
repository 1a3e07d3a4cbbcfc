"""Span integrals: trapezoid rule on the tabulated points against the weights of one span."""
import numpy as np
import pytest

import brantel.prec.multispan as ms

# the weighted value of a point, in the order the products are formed
WEIGHTED = {
    "intT": lambda y, x, a, b: y * (x - a) / (b - a),
    "intA": lambda y, x, a, b: y * ((b - x) / (b - a)) ** 2,
    "intB": lambda y, x, a, b: y * ((b - x) / (b - a)) * ((x - a) / (b - a)),
    "intC": lambda y, x, a, b: y * ((x - a) / (b - a)) ** 2,
}


def trapezoid(y, x):
    y, x = np.asarray(y, float), np.asarray(x, float)
    return float(np.sum(np.diff(x) * (y[1:] + y[:-1]) / 2.0)) if x.size > 1 else 0.0


@pytest.fixture
def table():
    rng = np.random.default_rng(7)
    X = np.sort(rng.uniform(0.0, 30.0, 700))
    X[[100, 400]] = [6.0, 21.0]  # points exactly at the span ends
    X.sort()
    return X, np.sin(X / 4) * 30 + rng.normal(size=X.size)


@pytest.mark.parametrize("name", list(WEIGHTED))
@pytest.mark.parametrize("x1, x2", [(6.0, 21.0), (21.0, 6.0), (5.5, 17.25)])
def test_the_array_librarys_trapezoid_of_the_weighted_points(table, name, x1, x2):
    X, Y = table
    keep = (X >= min(x1, x2)) & (X <= max(x1, x2))
    expected = np.trapezoid(WEIGHTED[name](Y[keep], X[keep], x1, x2), X[keep])
    got = getattr(ms, name)(X, Y, x1, x2)
    assert type(got) is np.float64
    assert got == expected  # the same bits, pairwise summation included


def test_closed_forms_and_identities(table):
    X = np.linspace(0.0, 12.0, 121)
    one = np.ones_like(X)
    assert ms.intT(X, one, 2.0, 10.0) == 4.0  # exact for a linear integrand
    assert ms.intC(X, one, 0.0, 12.0) == pytest.approx(trapezoid((X / 12) ** 2, X), rel=1e-15)
    X, Y = table
    plain = trapezoid(Y[(X >= 6) & (X <= 21)], X[(X >= 6) & (X <= 21)])
    assert ms.intT(X, Y, 6.0, 21.0) + ms.intT(X, Y, 21.0, 6.0) == pytest.approx(plain, rel=1e-12)
    assert ms.intA(X, Y, 6, 21) + 2 * ms.intB(X, Y, 6, 21) + ms.intC(X, Y, 6, 21) == pytest.approx(plain, rel=1e-12)
    # J: the unit triangle 0 at x1 and x3, 1 at x2
    tri = np.interp(X, [3.0, 9.0, 24.0], [0.0, 1.0, 0.0])
    keep = (X >= 3) & (X <= 24)
    assert ms.J(X, Y, 3.0, 9.0, 24.0) == pytest.approx(
        trapezoid((Y * tri)[keep & (X <= 9)], X[keep & (X <= 9)]) + trapezoid((Y * tri)[keep & (X >= 9)], X[keep & (X >= 9)]),
        rel=1e-12)


@pytest.mark.parametrize("X, Y", [([], []), ([5.0], [2.0]), ([1.0, 2.0], [1.0, 1.0])])
def test_fewer_than_two_selected_points_give_zero(X, Y):
    assert ms.intB(X, Y, 4.0, 8.0) == 0.0


def test_any_iterables_paired_up_to_the_shorter():
    X = [0, 1, 2, 3, 4]
    assert ms.intT(iter(X), (y for y in [2.0, 2.0, 2.0]), 0, 4) == 2.0 * 0.5 * 2 * 2 / 4
    assert ms.intT(X, [1.0, 1.0, 1.0, 1.0, 1.0, 9.0], 0, 4) == 2.0


def test_a_span_of_zero_length_is_refused():
    with pytest.raises(ZeroDivisionError):
        ms.intT([0.0, 1.0, 2.0], [1.0, 1.0, 1.0], 1.0, 1.0)
    assert ms.intT([0.0, 2.0], [1.0, 1.0], 1.0, 1.0) == 0.0  # no point at the span
