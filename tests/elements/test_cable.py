"""The elastic catenary cable of brantel.elements.cable."""
import inspect
import math
import os
import pathlib
import subprocess
import sys
import warnings

import numpy as np
import pytest

import brantel.elements.cable as cable

S = 0.0028499999999999997
Q = S * 78.5 + 0.47
ES = 195000000.0 * S
X, Y = 233.651, 204.258


def irvine(s, H, V, q, es):
    """Closed form of the elastic catenary (Hooke's law on the unstressed length)."""
    X = H * s / es + H / q * (math.asinh((V + q * s) / H) - math.asinh(V / H))
    Y = (q * s**2 / 2 + V * s) / es + H / q * (math.hypot(1, (V + q * s) / H) - math.hypot(1, V / H))
    return [X, Y]


@pytest.mark.parametrize("H, V, q, es, s", [
    (100.0, 50.0, Q, ES, 120.0),
    (1633.97, 1322.32, Q, ES, 309.2),
    (10.0, -30.0, 2.0, 1e4, 45.0),  # leaves A downwards, passes its low point
])
def test_point_against_the_closed_form(H, V, q, es, s):
    assert cable.point(s, H, V, q, es) == pytest.approx(irvine(s, H, V, q, es), rel=1e-10)


def test_straight_cable_and_tensions():
    H, V, es, s = 30.0, 40.0, 1000.0, 7.0
    T = 50.0
    assert cable.point(s, H, V, 0, es) == pytest.approx([s * (1 + T / es) * H / T, s * (1 + T / es) * V / T],
                                                        rel=1e-13)
    assert cable.point(0, H, V, Q, es) == [0.0, 0.0]
    assert cable.tension(0, 3, 4, 1.5) == 5.0
    end = cable.tensionfin(12.0, H, V, 2.5)
    assert end == [H, V + 2.5 * 12.0]
    assert cable.tension(12.0, H, V, 2.5) == pytest.approx(math.hypot(*end), rel=1e-15)


def test_reference_cable():
    L0H0V0 = cable.longvide(2102, X, Y, Q, ES)
    assert type(L0H0V0) is np.ndarray and L0H0V0.shape == (3,)
    assert L0H0V0[0] == pytest.approx(309.2085248697302, abs=5e-8)
    assert math.hypot(L0H0V0[1], L0H0V0[2]) == pytest.approx(2102, rel=1e-10)
    # the other end lies where it should, and its tension is that of tensionfin
    assert cable.point(*L0H0V0, Q, ES) == pytest.approx([X, Y], abs=1e-7)
    for dx, F in ((-2, 606.114115797475), (4, 7416.918875720314)):
        HV = cable.tensionini(309.2085248697302, X + dx, Y, Q, ES)
        assert type(HV) is np.ndarray and HV.shape == (2,)
        assert (HV[0] ** 2 + HV[1] ** 2) ** 0.5 == pytest.approx(F, abs=5e-8)


def test_functions_call_each_other_through_the_module(monkeypatch):
    calls = []
    native = cable.tension

    def counting(s0, H0, V0, q):
        calls.append(s0)
        return native(s0, H0, V0, q)

    monkeypatch.setattr(cable, "tension", counting)
    assert cable.point(10.0, 100.0, 50.0, Q, ES) == pytest.approx(irvine(10.0, 100.0, 50.0, Q, ES), rel=1e-10)
    assert len(calls) >= 42  # both quadratures, 21 points at least each
    monkeypatch.setattr(cable, "point", lambda L0, H0, V0, q, ES: [H0 - 3.0, V0 + 1.0])
    assert cable.tensionini(5.0, 0.0, 0.0, 1.0, 10.0) == pytest.approx([3.0, -1.0])


def quad_point(s, H, V, q, es):
    """The point of the cable by scipy's quad over the written integrands."""
    from scipy import integrate

    def T(t):
        return (H**2 + (V + q * t) ** 2) ** 0.5

    return [integrate.quad(lambda t: H / T(t) * (T(t) / es + 1), 0, s)[0],
            integrate.quad(lambda t: (V + q * t) / T(t) * (T(t) / es + 1), 0, s)[0]]


def written_problem(function, args):
    """The residual and first guess of longvide or tensionini, written out over quad_point."""
    a0, x, y, q, es = args
    chord = (x**2 + y**2) ** 0.5
    if function == "longvide":
        def residual(a):
            xi, yi = quad_point(a[0], a[1], a[2], q, es)
            return [xi - x, yi - y, (a[1] ** 2 + a[2] ** 2) ** 0.5 - a0]
        return residual, [chord, a0 * x / chord, a0 * y / chord]

    def residual(a):
        xi, yi = quad_point(a0, a[0], a[1], q, es)
        return [xi - x, yi - y]
    return residual, [es * ((chord / a0 - 1) ** 2) ** 0.5, q * a0]


@pytest.mark.parametrize("function, args", [
    ("longvide", (2102, X, Y, Q, ES)),
    ("tensionini", (309.2085248697302, X - 2, Y, Q, ES)),
    ("tensionini", (309.2085248697302, X + 4, Y, Q, ES)),
])
def test_roots_are_fsolves_own_from_the_written_guesses(function, args):
    """The residual over scipy's quad, the first guesses as written, fsolve's root unchanged."""
    from scipy import optimize

    expected = optimize.fsolve(*written_problem(function, args))
    got = getattr(cable, function)(*args)
    assert type(got) is np.ndarray and np.array_equal(got, expected)


@pytest.mark.parametrize("function, args, pattern", [
    ("longvide", (1.0, X, Y, Q, ES), r"F0=1\.0, x=.*"),  # a tension far below the cable's own weight
    ("longvide", (10.0, 100.0, 300.0, Q, ES), r"F0=10\.0, x=100\.0, y=300\.0, q=.*, ES=.*"),
    # 100 m of cable hung between anchors 1 m apart: from the guess H0 = 0.99·ES fsolve stalls
    ("tensionini", (100.0, 1.0, 0.0, 0.01, 1e6), r"L0=100\.0, x=1\.0, y=0\.0, q=0\.01, ES=1000000\.0"),
])
def test_a_solution_that_does_not_converge_is_an_error(function, args, pattern):
    from scipy import optimize

    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        assert optimize.fsolve(*written_problem(function, args), full_output=True)[2] != 1
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(RuntimeError, match=function + r" : pas de solution pour " + pattern + r" \(fsolve : "):
            getattr(cable, function)(*args)


@pytest.mark.parametrize("call, error", [
    (lambda: cable.tensionini(0, 1, 1, 1, 1), ZeroDivisionError),
    (lambda: cable.longvide(1, 0, 0, 1, 1), ZeroDivisionError),
    (lambda: cable.point(1.0, 1.0, 1.0, 1.0, 0), ZeroDivisionError),
    (lambda: cable.tension(1, 2, 3), TypeError),
])
def test_interpreter_errors(call, error):
    with pytest.raises(error):
        call()


def test_module_surface():
    assert [k for k in vars(cable) if not k.startswith("__")] == [
        "scipy", "unittest", "tension", "point", "tensionini", "longvide", "tensionfin", "Test"]
    assert str(inspect.signature(cable.longvide)) == "(F0, x, y, q, ES)"
    assert cable.point.__doc__ == "Coordonnées du point d'un câble"
    assert cable.tension.__doc__.startswith("Tension dans le câble en fonction de l'abscisse curviligne\n    sur")
    assert cable.tension.__doc__.endswith("q poids linéique du câble\n    ")
    assert cable.longvide.__doc__ == (
        "Retourne la longueur à vide et la tension initiale [LO,H0,V0] lorsque F0, x et y sont fixés\n"
        "    F0 est la tension initiale à l'ancrage A")
    import unittest

    assert issubclass(cable.Test, unittest.TestCase)
    t = cable.Test("test_longvide")
    t.setUp()
    assert list(vars(t))[-7:] == ["x", "y", "S", "q", "F0", "ES", "L0"]
    assert t.F0 == 2102 and type(t.F0) is int and t.q == Q and t.ES == ES


def test_run_as_main_runs_the_self_check():
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    run = subprocess.run([sys.executable, "-m", "brantel.elements.cable"], capture_output=True, text=True,
                         env=env, cwd=pathlib.Path(__file__).parent, timeout=120)
    assert run.returncode == 0, run.stderr
    assert "Ran 2 tests" in run.stderr and run.stderr.rstrip().endswith("OK")
    quiet = subprocess.run([sys.executable, "-c", "import brantel.elements.cable"], capture_output=True,
                           text=True, env=env, timeout=120)
    assert quiet.returncode == 0 and quiet.stdout == quiet.stderr == ""
