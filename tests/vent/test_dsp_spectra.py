import math

import numpy as np
import pytest

from brantel.vent import dsp
from fatigue_reference import length_scale
from outcomes import outcome


def test_module_names_in_order():
    names = [k for k in vars(dsp) if not k.startswith("__") or k == "__test__"]
    assert names == ["integrate", "log", "exp", "pylab", "plt", "sys",
                     "H", "Kaimal", "Adm", "EN", "Adm_EN", "pointe", "__test__"]
    import matplotlib.pylab
    import matplotlib.pyplot
    import scipy.integrate

    assert dsp.pylab.__name__ == "pylab" and dsp.pylab.plot is matplotlib.pylab.plot
    assert dsp.plt is matplotlib.pyplot and dsp.integrate is scipy.integrate
    assert dsp.log is math.log and dsp.exp is math.exp
    assert dsp.__test__ == {}


@pytest.mark.parametrize("name, doc", [
    ("H", "Fonction de transfert d'un oscillateur simple"),
    ("Kaimal", "Densité spectrale de puissance des fluctuations\n    longitudinales du vent\n    d'après Kaimal\n    "),
    ("Adm", "Fonction d'admittance pour une plaque perpendiculaire à l'écoulement\n    A aire de la plaque\n    "),
    ("EN", "Densité spectrale de puissance des fluctuations\n    longitudinales du vent\n    EN 1991-1-4\n"
           "    n fréquence\n    sig écart type\n    z0 rugosité\n    z altitude\n    "),
    ("Adm_EN", "Fonction d'admittance définie dans l'Eurocode 1991-1-4\n"
               "    Correspond à (Rh*Rb)**0.5 (cf Annexe B)\n    "),
    ("pointe", "Facteur de pointe suivant la formule de Davenport"),
])
def test_docstrings(name, doc):
    assert getattr(dsp, name).__doc__ == doc


# The formulas as ordinary interpreter code: float results must agree to the last bit.
def H(n, n0, xi):
    q = n / n0
    return 1 / ((1 - q**2) ** 2 + (((2 * xi) * n) / n0) ** 2) ** 0.5


def Kaimal(n, sig, Vm, z):
    f = (n * z) / Vm
    return (((sig**2 * 17) * f) / n) / (1 + 33 * f) ** (5 / 3)


def Adm(n, A, Vm):
    return 1 / (1 + (((2 * n) * A**0.5) / Vm) ** (4 / 3))


def EN(n, sig, Vm, z, z0):
    f = (n * length_scale(z, z0)) / Vm
    return ((sig**2 / n) * (6.8 * f)) / (1 + 10.2 * f) ** (5 / 3)


def Adm_EN(n, b, h, Vm, z, z0):
    L = length_scale(z, z0)
    f = (n * L) / Vm

    def R(x):
        return 1 / x - (1 - math.exp(-2 * x)) / (2 * x**2)

    return (R(((4.6 * b) * f) / L) * R(((4.6 * h) * f) / L)) ** 0.5


def pointe(n0, T):
    a = (2 * math.log(n0 * T)) ** 0.5
    return a + 0.5772 / a


CASES = [
    # the last: the C library's pow(x, 2) and x*x differ in the last bit
    ("H", H, [(0.7, 1.3, 0.02), (2.5, 0.9, 0.05), (1, 2, 0.1), (3.0, 3.0, 0.01),
              (2.0, 14.208439360123098, 13.295498564321708)]),
    ("Kaimal", Kaimal, [(0.3, 2.1, 27.5, 40.0), (2, 3, 25, 10), (0.01, 1.5, 30.0, 200.0)]),
    ("Adm", Adm, [(0.3, 12.0, 27.5), (1, 4, 20), (5.0, 0.25, 40.0)]),
    ("EN", EN, [(0.3, 2.1, 27.5, 40.0, 0.05), (1, 2, 30, 10, 1), (0.05, 1.0, 20.0, 350.0, 0.3)]),
    ("Adm_EN", Adm_EN, [(0.3, 12.0, 4.0, 27.5, 40.0, 0.05), (1, 2, 3, 30, 10, 1), (0.01, 0.2, 0.1, 45.0, 5.0, 0.01)]),
    ("pointe", pointe, [(0.25, 600.0), (1, 3600), (2.0, 0.75)]),
]


@pytest.mark.parametrize("name, formula, args", [(n, f, a) for n, f, cases in CASES for a in cases])
def test_values_are_the_interpreters(name, formula, args):
    result = getattr(dsp, name)(*args)
    assert type(result) is float
    assert result == formula(*args)
    # numpy scalars take the interpreter's path: same value again
    assert getattr(dsp, name)(*map(np.float64, args)) == result


def test_worked_values():
    assert dsp.H(1.0, 1.0, 0.05) == 10.0
    assert dsp.H(0.0, 3.0, 0.05) == 1.0
    assert dsp.Adm(0.0, 12.0, 30.0) == 1.0
    assert dsp.pointe(math.exp(0.5), 1.0) == 1.5772
    # At z = 200 the length scale is 300 m whatever z0: EN reduces to its reduced-frequency form.
    for z0 in (0.01, 0.3, 1.0):
        f = (0.4 * 300.0) / 25.0
        assert dsp.EN(0.4, 2.0, 25.0, 200.0, z0) == pytest.approx(((4.0 / 0.4) * (6.8 * f)) / (1 + 10.2 * f) ** (5 / 3),
                                                                  rel=1e-15)


def test_admittance_limits():
    # R(x) = 1 - 2x/3 + x²/3 + O(x³) near 0 and 1/x - 1/(2x²) for large x.
    L = length_scale(20.0, 0.05)
    x = (4.6 * 0.1 * (0.1 * L / 50.0)) / L
    assert dsp.Adm_EN(0.1, 0.1, 0.1, 50.0, 20.0, 0.05) == pytest.approx(1 - 2 * x / 3 + x**2 / 3, abs=1e-8)
    x = (4.6 * 300.0 * (10.0 * L / 5.0)) / L
    assert dsp.Adm_EN(10.0, 300.0, 300.0, 5.0, 20.0, 0.05) == pytest.approx(1 / x - 1 / (2 * x**2), rel=1e-12)


def test_arrays_element_by_element():
    n = np.array([0.05, 0.3, 1.0, 4.0])
    for name, args in [("H", (n, 1.0, 0.02)), ("Kaimal", (n, 2.0, 25.0, 40.0)), ("Adm", (n, 10.0, 25.0)),
                       ("EN", (n, 2.0, 25.0, 40.0, 0.05))]:
        result = getattr(dsp, name)(*args)
        assert isinstance(result, np.ndarray)
        np.testing.assert_allclose(result, [getattr(dsp, name)(float(v), *args[1:]) for v in n], rtol=1e-14)
    z = np.array([10.0, 50.0, 200.0])
    np.testing.assert_allclose(dsp.EN(0.3, 2.0, 25.0, z, 0.05), [dsp.EN(0.3, 2.0, 25.0, v, 0.05) for v in z],
                               rtol=1e-14)


@pytest.mark.parametrize("name, args", [
    ("EN", (0.3, 2.0, 25.0, 40.0, np.array([0.05, 0.1]))),
    ("Adm_EN", (np.array([0.3, 0.5]), 1.0, 1.0, 25.0, 40.0, 0.05)),
    ("Adm_EN", (0.3, 1.0, 1.0, 25.0, 40.0, np.array([0.05, 0.1]))),
    ("pointe", (np.array([0.3, 0.5]), 600.0)),
    ("pointe", (0.3, np.array([600.0, 900.0]))),
])
def test_scalar_logarithm_refuses_arrays(name, args):
    with pytest.raises(TypeError):
        getattr(dsp, name)(*args)


@pytest.mark.parametrize("name, args", [
    ("H", (1.0, 0.0, 0.05)),
    ("H", (1.0, 1.0, 0.0)),
    ("Kaimal", (0.0, 2.0, 25.0, 40.0)),
    ("EN", (0.0, 2.0, 25.0, 40.0, 0.05)),
    ("Adm_EN", (0.3, 0.0, 1.0, 25.0, 40.0, 0.05)),
    ("Adm_EN", (0.3, 1.0, 0.0, 25.0, 40.0, 0.05)),
    ("Adm_EN", (0.3, 1.0, 1.0, 25.0, 0.0, 0.05)),
    ("pointe", (0.5, 2.0)),
])
def test_zero_denominators(name, args):
    with pytest.raises(ZeroDivisionError, match="float division by zero"):
        getattr(dsp, name)(*args)


@pytest.mark.parametrize("name, formula, args", [
    # the numerator's overflow before the denominator's complex power
    ("Kaimal", Kaimal, (1e200, 1e200, -1.1793651643550658, 7.3)),
    # z / 200 before log(z0)
    ("EN", EN, (0.3, 2.0, 25.0, "x", 0)),
    # q**2 overflows before 2 * xi is formed
    ("H", H, (1e200, 1.0, "a")),
    # in R(x), exp(-2x) overflows before x**2 does
    ("Adm_EN", Adm_EN, (1.0, -1e200, 1.0, 25.0, 40.0, 0.05)),
])
def test_failures_come_in_the_interpreters_order(name, formula, args):
    expected = outcome(lambda: formula(*args))
    assert isinstance(expected, tuple)
    assert outcome(lambda: getattr(dsp, name)(*args)) == expected


@pytest.mark.parametrize("name, args", [
    ("EN", (0.3, 2.0, 25.0, 40.0, 0.0)),
    ("EN", (0.3, 2.0, 25.0, 40.0, -1.0)),
    ("Adm_EN", (0.3, 1.0, 1.0, 25.0, 40.0, 0.0)),
    ("pointe", (0.0, 600.0)),
    ("pointe", (-1.0, 600.0)),
    # no real value: the peak factor below n0.T = 1 and the length scale below ground
    ("pointe", (0.001, 600.0)),
    ("EN", (0.3, 2.0, 25.0, -40.0, 0.05)),
    ("Adm_EN", (0.3, 1.0, 1.0, 25.0, -40.0, 0.05)),
])
def test_math_domain(name, args):
    with pytest.raises(ValueError, match="math domain error"):
        getattr(dsp, name)(*args)


def test_log_and_exp_are_looked_up_at_each_call(monkeypatch):
    seen = []
    monkeypatch.setattr(dsp, "log", lambda x: seen.append(x) or 0.0)
    assert dsp.EN(0.3, 2.0, 25.0, 40.0, 7.0) == EN(0.3, 2.0, 25.0, 40.0, 1.0)
    assert seen == [7.0]
    monkeypatch.setattr(dsp, "exp", lambda x: 0.0)
    assert dsp.Adm_EN(0.3, 1.0, 2.0, 25.0, 40.0, 7.0) > 0
    monkeypatch.delattr(dsp, "log")
    with pytest.raises(NameError, match="name 'log' is not defined"):
        dsp.pointe(1.0, 600.0)


def test_arguments_by_keyword_and_count():
    assert dsp.Adm(Vm=30.0, A=4.0, n=0.5) == dsp.Adm(0.5, 4.0, 30.0)
    with pytest.raises(TypeError):
        dsp.H(1.0, 2.0)
    with pytest.raises(TypeError):
        dsp.pointe(1.0, 2.0, T=3.0)
