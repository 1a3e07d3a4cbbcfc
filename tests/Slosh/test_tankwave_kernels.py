"""G_ij and H_ij: the closed forms against quadrature of their integrals, and their Python types."""
import math
import types

import numpy as np
import pytest
from scipy import integrate

import brantel.Slosh.tankwave as tw
import tankwave_reference as ref

SQUARE_ANGLE_G = -(1 / (4 * math.pi)) * (4 - 2 * math.log(2) - math.pi)


@pytest.mark.parametrize(
    "args, G, H",
    [
        ((-1, 0, 1, 0, 0, 1), SQUARE_ANGLE_G, -0.25),  # seen under a right angle from its left
        ((-1, 0, 1, 0, 0, -1), SQUARE_ANGLE_G, 0.25),  # from its right
        ((1, 0, -1, 0, 0, 1), SQUARE_ANGLE_G, 0.25),  # reversed
        ((-1, 0, 1, 0, 0, 0), -1 / math.pi, 0),  # its own midpoint
        ((0, 0, 1, 0, 2, 0), (2 * math.log(2) - 1) / (2 * math.pi), 0),  # on its line, outside it
        ((-1.0, 0.0, 1.0, 0.0, 0.0, 0.0), -1 / math.pi, 0),
    ],
)
def test_worked_values(args, G, H):
    g, h = tw.G_ij(*args), tw.H_ij(*args)
    assert type(g) is np.float64 and g == pytest.approx(G, rel=1e-15, abs=1e-16)
    if H == 0:
        assert type(h) is int and h == 0  # the integer 0 on the element's line
    else:
        assert type(h) is np.float64 and h == pytest.approx(H, rel=1e-15)


def quadrature(X1, Y1, X2, Y2, Xc, Yc):
    """(1/2π)∫ln r ds and (1/2π)∫(s − Pc)·n/r² ds along the element, by adaptive quadrature."""
    L = math.hypot(X2 - X1, Y2 - Y1)
    tx, ty = (X2 - X1) / L, (Y2 - Y1) / L
    nx, ny = -ty, tx

    def point(s):
        return X1 + s * tx - Xc, Y1 + s * ty - Yc

    def log_r(s):
        dx, dy = point(s)
        return 0.5 * math.log(dx * dx + dy * dy)

    def normal(s):
        dx, dy = point(s)
        return (dx * nx + dy * ny) / (dx * dx + dy * dy)

    # the projection of the point on the element, where both integrands vary fastest
    foot = min(max((Xc - X1) * tx + (Yc - Y1) * ty, 0.0), L)
    pts = [foot] if 0 < foot < L else None
    kw = dict(epsabs=1e-14, epsrel=1e-13, limit=200, points=pts)
    G = integrate.quad(log_r, 0, L, **kw)[0] / (2 * math.pi)
    H = integrate.quad(normal, 0, L, **kw)[0] / (2 * math.pi)
    return G, H


def random_cases(seed, count, distance):
    rng = np.random.default_rng(seed)
    for _ in range(count):
        X1, Y1 = rng.uniform(-2, 2, 2)
        angle, L = rng.uniform(0, 2 * math.pi), rng.uniform(0.05, 3)
        X2, Y2 = X1 + L * math.cos(angle), Y1 + L * math.sin(angle)
        # a point at `distance` element lengths from a point of the element, on either side
        s, side = rng.uniform(-0.5, 1.5), rng.choice([-1, 1])
        nx, ny = -math.sin(angle), math.cos(angle)
        h = side * distance * L * rng.uniform(0.5, 1)
        yield (X1, Y1, X2, Y2, X1 + s * (X2 - X1) + h * nx, Y1 + s * (Y2 - Y1) + h * ny)


@pytest.mark.parametrize("distance", [1e-3, 0.05, 1.0, 40.0], ids=["touching", "near", "middle", "far"])
def test_kernels_against_quadrature(distance):
    for args in random_cases(7, 25, distance):
        G, H = quadrature(*args)
        assert float(tw.G_ij(*args)) == pytest.approx(G, rel=1e-9, abs=1e-12)
        assert float(tw.H_ij(*args)) == pytest.approx(H, rel=1e-8, abs=1e-12)


def test_reversal_keeps_G_and_flips_H():
    for X1, Y1, X2, Y2, Xc, Yc in random_cases(11, 20, 0.7):
        assert tw.G_ij(X2, Y2, X1, Y1, Xc, Yc) == pytest.approx(tw.G_ij(X1, Y1, X2, Y2, Xc, Yc), rel=1e-13)
        assert tw.H_ij(X2, Y2, X1, Y1, Xc, Yc) == pytest.approx(-tw.H_ij(X1, Y1, X2, Y2, Xc, Yc), rel=1e-13)


@pytest.mark.parametrize(
    "args",
    [
        (0.1, 0.2, 1.3, -0.7, 0.4, 0.9),
        (3, -1, 5, 2, 0, 0),  # ints
        (np.float64(0.5), 1, np.float32(2.5), 3, 4, 5),  # numpy scalars
        (2**40, 0, 2**40 + 3, 1, 7, 8),  # ints too large for the plain path
    ],
)
def test_any_numbers_as_the_written_kernels(args):
    for mine, written in ((tw.G_ij, ref.G_ij), (tw.H_ij, ref.H_ij)):
        got, expected = mine(*args), written(*args)
        assert type(got) is type(expected)
        assert got == pytest.approx(expected, rel=1e-14)


def test_degenerate_elements_warn_as_numpy_does():
    with pytest.warns(RuntimeWarning, match="invalid value"):
        assert math.isnan(tw.G_ij(1.0, 2.0, 1.0, 2.0, 0.0, 0.0))
    with pytest.warns(RuntimeWarning):  # a point on an end point: 0·log 0
        assert math.isnan(tw.G_ij(0.0, 0.0, 1.0, 0.0, 1.0, 0.0))
    with np.errstate(all="raise"), pytest.raises(FloatingPointError):
        tw.H_ij(1.0, 2.0, 1.0, 2.0, 0.0, 0.0)
    with pytest.raises(ValueError, match="truth value of an array"):
        tw.H_ij(np.array([0.0, 1.0]), 0.0, 2.0, 1.0, 3.0, 4.0)


def test_kernels_use_the_numpy_the_module_name_holds(monkeypatch):
    calls = []

    def traced(name):
        def f(x):
            calls.append(name)
            return getattr(np, name)(x)

        return f

    fake = types.SimpleNamespace(pi=np.pi, sqrt=traced("sqrt"), log=traced("log"), arctan=traced("arctan"))
    expected = tw.G_ij(0.1, 0.2, 1.3, -0.7, 0.4, 0.9)
    monkeypatch.setattr(tw, "numpy", fake)
    assert tw.G_ij(0.1, 0.2, 1.3, -0.7, 0.4, 0.9) == pytest.approx(expected, rel=1e-14)
    assert sorted(calls) == ["arctan", "arctan", "log", "log", "sqrt"]
    monkeypatch.delattr(tw, "numpy")
    with pytest.raises(NameError, match="name 'numpy' is not defined"):
        tw.H_ij(0.1, 0.2, 1.3, -0.7, 0.4, 0.9)
