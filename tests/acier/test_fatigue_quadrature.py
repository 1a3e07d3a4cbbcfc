"""The native quadrature behind fatigue's integrals against scipy.integrate.quad itself.

Finite ranges are reached through endom with a unit detail and a law whose density is the
integrand (the damage integrand is then the integrand itself), the semi-infinite range
through Dirlik.integrale. The evaluation points, values and warnings must be scipy's exactly.
"""
import math

import numpy as np
import pytest
from scipy import integrate

from brantel.acier import fatigue
from fatigue_reference import recorded


class Density:
    def __init__(self, g):
        self.g, self.n, self.points = g, 1.0, []

    def p(self, DS, sig):
        self.points.append(DS)
        return self.g(DS)


class UnitDetail:
    def wohler(self, DS):
        return 1.0


FINITE = {
    "smooth": (lambda x: math.exp(-x), 3.0),
    "polynomial": (lambda x: x**3 - 2 * x, 2.0),
    "inverse square root": (lambda x: 1 / math.sqrt(x), 1.0),
    "logarithm": (lambda x: math.log(x), 1.0),
    "x**-0.9": (lambda x: x**-0.9, 1.0),
    "narrow peak": (lambda x: 1 / ((x - 5) ** 2 + 1e-6), 10.0),
    "oscillating": (lambda x: math.sin(50 * x) * math.exp(-x), 20.0),
    "step": (lambda x: 1.0 if x < 0.3 else 0.0, 1.0),
    "sharp peaks, limit reached": (lambda x: sum(1 / ((x - c) ** 2 + 1e-8) for c in (0.7, 3.1, 7.3)), 9.0),
    "nan": (lambda x: math.nan, 1.0),
}


@pytest.mark.parametrize("name", FINITE)
def test_finite_range_is_scipys(name):
    g, b = FINITE[name]
    law = Density(g)
    native, native_warnings = recorded(lambda: fatigue.endom(1.0, 1.0, 1.0, law, UnitDetail(), b))
    points = []
    scipy_value, scipy_warnings = recorded(lambda: integrate.quad(lambda x: points.append(x) or g(x), 0, b)[0])
    assert law.points == points
    assert native == scipy_value or (math.isnan(native) and math.isnan(scipy_value))
    assert native_warnings == scipy_warnings


def test_some_cases_do_warn():
    # The table above covers the warning paths, not only clean convergence.
    g, b = FINITE["sharp peaks, limit reached"]
    _, caught = recorded(lambda: fatigue.endom(1.0, 1.0, 1.0, Density(g), UnitDetail(), b))
    assert caught and caught[0].startswith("The maximum number of subdivisions (50)")


SEMI_INFINITE = {
    "exponential": lambda n: math.exp(-n),
    "gaussian bump": lambda n: math.exp(-((n - 2) ** 2)),
    "lorentzian": lambda n: 1 / ((n - 1) ** 2 + 0.01),
    "rational": lambda n: 1 / (1 + n**6),
    "slow decay, divergent fourth moment": lambda n: 1 / (1 + n) ** (5 / 3),
    "two resonances": lambda n: (1 / ((1 - (n / 0.3) ** 2) ** 2 + (0.04 * n / 0.3) ** 2)
                                 + 0.5 / ((1 - (n / 1.2) ** 2) ** 2 + (0.02 * n / 1.2) ** 2)) * math.exp(-n),
}


@pytest.mark.parametrize("name", SEMI_INFINITE)
def test_semi_infinite_range_is_scipys(name):
    spectre = SEMI_INFINITE[name]
    native_points, scipy_points = [], []
    native = recorded(lambda: fatigue.Dirlik.integrale(lambda n: native_points.append(n) or spectre(n)))
    reference = []

    def scipy_moments():
        for m in range(5):
            value, error = integrate.quad(lambda n: n**m * (scipy_points.append(n) or spectre(n)), 0, np.inf)
            if not error < 1e-05:
                raise ValueError("Intégration imprécise de la DSP")
            reference.append(value)
        return reference

    assert native == recorded(scipy_moments)
    assert native_points == scipy_points


def test_error_estimate_decides_like_scipys():
    # Bracket, by bisection on a scale factor of the spectrum, the point where scipy's error
    # estimate of some moment crosses 1e-05: on either side the native test must agree.
    def shape(n):
        return 1 / ((1 - (n / 0.5) ** 2) ** 2 + (0.05 * n / 0.5) ** 2) * math.exp(-n)

    def scipy_fails(c):
        return max(integrate.quad(lambda n: n**m * c * shape(n), 0, np.inf)[1] for m in range(5)) >= 1e-05

    low, high = 1e-6, 1e3
    assert not scipy_fails(low) and scipy_fails(high)
    while high / low - 1 > 1e-12:
        middle = (low * high) ** 0.5
        low, high = (middle, high) if not scipy_fails(middle) else (low, middle)
    assert len(fatigue.Dirlik.integrale(lambda n: low * shape(n))) == 5
    with pytest.raises(ValueError, match="^Intégration imprécise de la DSP$"):
        fatigue.Dirlik.integrale(lambda n: high * shape(n))


def test_nan_bound_integrates_over_nothing_as_quad_does():
    # `nan <= 0` is false, so quad gets (0, nan), which its min/max turn into [0, 0].
    law = Density(lambda x: 1.0)
    assert fatigue.endom(1.0, 1.0, 1.0, law, UnitDetail(), math.nan) == integrate.quad(lambda x: 1.0, 0, math.nan)[0]
    assert law.points == [0.0] * 21


# ---- a quadrature rebound by the caller ---------------------------------------------------------

def _psd(n):
    return 1 / ((1 - (n / 0.4) ** 2) ** 2 + (0.06 * n / 0.4) ** 2) * math.exp(-n)


class Recorder:
    """A quad standing in for scipy's: records each call's bounds and a few values of its
    integrand, then integrates with scipy's quad (or answers `answer`)."""

    def __init__(self, answer=None):
        self.calls, self.answer = [], answer

    def __call__(self, f, a, b):
        probes = []
        self.calls.append((type(a), a, type(b), b, probes))  # before the probes' own inner calls
        probes.extend((type(v), v) for v in (f(x) for x in (0.5, 30.0, 250.0)))
        return self.answer if self.answer is not None else QUAD(f, a, b)


QUAD = integrate.quad
REBOUND = {
    "integrate.quad": lambda monkeypatch, rec: monkeypatch.setattr(fatigue.integrate, "quad", rec),
    "integrate": lambda monkeypatch, rec: monkeypatch.setattr(
        fatigue, "integrate", type("Integrate", (), {"quad": staticmethod(rec)})),
}
CALLS = {
    "moments": lambda mod, ref: mod.Dirlik.integrale(_psd) if mod else ref.moments(_psd),
    "endom to 60 MPa": lambda mod, ref: (mod or ref).endom(8.0, 3600.0, 0.05, fatigue.Bendat(0.5),
                                                           fatigue.Detail(DSC=36), 60.0),
    "Etot": lambda mod, ref: (mod or ref).Etot(1, 0.05, fatigue.Bendat(0.5), fatigue.Detail(DSC=36),
                                               fatigue.Ventm(6, 2), 0, 25),
}


@pytest.mark.filterwarnings("ignore::scipy.integrate.IntegrationWarning")
@pytest.mark.parametrize("rebind", REBOUND)
@pytest.mark.parametrize("call", CALLS)
def test_a_rebound_quad_receives_the_calls_of_the_written_code(monkeypatch, rebind, call):
    import fatigue_reference as ref
    ours, theirs = Recorder(), Recorder()
    REBOUND[rebind](monkeypatch, ours)
    got = CALLS[call](fatigue, None)
    monkeypatch.setattr(ref.integrate, "quad", theirs)  # the reference reaches scipy's module
    expected = CALLS[call](None, ref)
    assert got == expected
    assert ours.calls == theirs.calls and ours.calls
    if call == "Etot":  # one outer quad, an inner one per wind speed it asks for
        assert ours.calls[0][1:4] == (0, int, 25) and len(ours.calls) > 3


def test_what_a_rebound_quad_answers_is_what_the_functions_read(monkeypatch):
    monkeypatch.setattr(fatigue.integrate, "quad", Recorder(answer=(7, 2e-6, "extra")))
    assert fatigue.endom(8.0, 3600.0, 0.05, fatigue.Bendat(0.5), fatigue.Detail(DSC=36)) == 7
    assert fatigue.Dirlik.integrale(_psd) == [7] * 5
    monkeypatch.setattr(fatigue.integrate, "quad", Recorder(answer=(7, 1e-05)))
    with pytest.raises(ValueError, match="Intégration imprécise de la DSP"):
        fatigue.Dirlik.integrale(_psd)
    monkeypatch.setattr(fatigue, "np", type("NP", (), {"inf": 99}))
    rec = Recorder(answer=(1.5, 0))
    monkeypatch.setattr(fatigue.integrate, "quad", rec)
    assert fatigue.endom(8.0, 3600.0, 0.05, fatigue.Bendat(0.5), fatigue.Detail(DSC=36)) == 1.5
    assert rec.calls[0][2:4] == (int, 99)  # np.inf, found through the module's name


def test_the_native_quadrature_returns_once_scipys_quad_is_back(monkeypatch):
    args = (1, 0.05, fatigue.Bendat(0.5), fatigue.Detail(DSC=36), fatigue.Ventm(6, 2), 0, 25)
    native = fatigue.Etot(*args)
    monkeypatch.setattr(fatigue.integrate, "quad", lambda f, a, b: QUAD(f, a, b))
    assert fatigue.Etot(*args) == native
    monkeypatch.undo()
    assert fatigue.Etot(*args) == native
