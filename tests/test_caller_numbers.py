"""A caller's numbers across the modules: read as the written arithmetic uses them (text and None
are refused with the interpreter's TypeError, never parsed or turned into NaN), and computed by
the interpreter's float rules wherever a module's fast path stands in for them."""
import math
import re

import numpy as np
import pandas as pd
import pytest

import brantel.modele as modele
import brantel.mvent as mvent
import brantel.prec.multispan as ms
import brantel.prec.trace as trace
import brantel.section.lois as lois
import brantel.vent.dsp as dsp
from brantel.elements.planeframe import Noeud, Point, Poutre
from brantel.geometrie import Point as GPoint
from brantel.ventspectral.vent import Element
from power_law_reference import PowerLawReference

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")


def section_table(Mmin, Mmax):
    n = len(Mmin)
    return pd.DataFrame({"XX": np.arange(n, dtype=float), "Mmin": Mmin, "Mmax": Mmax, "F": 10.0, "B": 2.0,
                         "I": 0.5, "v": 0.4, "v'": 0.6})


def supports(xx):
    return pd.DataFrame({"XX": xx, "Milieu": 0.5, "dtrav": 0.5, "dap": 0.5, "Xparab_g": 1.0, "Xparab_d": 1.0})


def cantilever_with_dof(attribute, value):
    a, b = Noeud(Point(0.0, 0.0, 0.0), "A"), Noeud(Point(3.0, 0.0, 0.0), "B")
    a.setAppuis([True, True, True])
    b.setForce([0.0, -10.0, 0.0])
    setattr(b.ddls[1], attribute, value)
    model = modele.Modele()
    beam = Poutre(a, b, "AB")
    beam.setCarac(210e6, 8e-5, 5e-3, 0, 0.3)
    model.add(beam)
    model.solve_statique()


def assembled_with_entry(value):
    class Odd(Poutre):
        def KelemGL(self):
            k = np.asarray(super().KelemGL(), dtype=object)
            k[0, 0] = value
            return k

    beam = Odd(Noeud(Point(0.0, 0.0, 0.0), "A"), Noeud(Point(3.0, 0.0, 0.0), "B"), "AB")
    beam.setCarac(210e6, 8e-5, 5e-3, 0, 0.3)
    model = modele.Modele()
    model.add(beam)
    model.ass_ddl_()
    model.assemblage("KelemGL")


X, Y = [0.0, 0.5, 1.0], [1.0, 2.0, 1.0]
CALLS = {
    "intT text value": lambda bad: ms.intT([0.0, 1.0], [bad, bad], 0.0, 1.0),
    "intT abscissa": lambda bad: ms.intT([0.0, bad, 1.0], Y, 0.0, 1.0),
    "intT value": lambda bad: ms.intT(X, [1.0, bad, 1.0], 0.0, 1.0),
    "intA bound": lambda bad: ms.intA(X, Y, bad, 1.0),
    "J third support": lambda bad: ms.J(X, Y, 0.0, 0.5, bad),
    "calcP1 smin": lambda bad: ms.calcP1(section_table([-1.0, 0.5], [1.0, 2.0]), bad, 18),
    "calcP1 smax": lambda bad: ms.calcP1(section_table([-1.0, 0.5], [1.0, 2.0]), -1.0, bad),
    # a column of objects, as pandas keeps text and None
    "calcP1 Mmax cell": lambda bad: ms.calcP1(section_table([-1.0, 0.5], pd.Series([1.0, bad], dtype=object)),
                                              -1.0, 18),
    "traceparabolique h": lambda bad: trace.traceparabolique(pd.DataFrame({"XX": [0.0, 3.0, 6.0]}),
                                                             supports([0.0, 6.0]), bad),
    "Modele DOF c": lambda bad: cantilever_with_dof("c", bad),
    "Modele DOF a": lambda bad: cantilever_with_dof("a", bad),
    "Modele element matrix": assembled_with_entry,
}


@pytest.mark.parametrize("bad", ["0", "12.5", None])
@pytest.mark.parametrize("call", CALLS.values(), ids=CALLS.keys())
def test_text_and_none_raise_the_interpreters_type_error(call, bad):
    with pytest.raises(TypeError, match=r"must be real number, not (str|NoneType)"):
        call(bad)


def outcome(f):
    try:
        r = f()
    except (ZeroDivisionError, OverflowError, ValueError) as e:
        return type(e)
    return r


# (a, b) of a ** b: the cases where the float rules differ from the bare C library or from each
# other, reached through each module's own formula.
INF = math.inf


@pytest.mark.parametrize("eps, ec, n", [
    (0.002, 0.002, 2.0),  # 0.0 ** 2.0
    (1e-300, 1.0, INF),  # 1.0 ** inf
    (0.002, 0.002, -1.0),  # 0.0 ** -1.0
    (0.0019999999, 0.002, -60.0),  # a power beyond the doubles
    (0.001, 0.002, 0.0),  # x ** 0.0
])
def test_float_rules_in_the_laws(eps, ec, n):
    fc = 30.0
    expected = outcome(lambda: fc * (1 - (1 - eps / ec) ** n))
    got = outcome(lambda: lois.paraboleRect(eps, fc, ec, n))
    assert got == expected
    assert outcome(lambda: lois.loiPR(fc, ec, n)[0](eps)) == expected


def element_at(z):
    return Element(GPoint(0.0, 0.0, z), GPoint(0.0, 0.0, z), carac=None, b=1.0, name="E")


@pytest.mark.parametrize("z, zref, alpha, zmin", [
    (0.0, 1.0, 2.0, 0.0),  # 0.0 ** 2.0
    (5.0, 5.0, INF, 0.0),  # 1.0 ** inf
    (1.0, 1.0, 0.0, INF),  # inf ** 0.0
    (0.0, 1.0, -1.0, -1.0),  # 0.0 ** -1.0
    (10.0, 1.0, 400.0, 0.0),  # 10.0 ** 400
])
def test_float_rules_in_the_wind_model(z, zref, alpha, zmin):
    parameters = dict(uref=1.0, zref=zref, alpha=alpha, zmin=zmin)
    expected = outcome(lambda: PowerLawReference(**parameters).U(element_at(z)))
    assert outcome(lambda: mvent.ModelVent(**parameters).U(element_at(z))) == expected


def test_a_complex_power_stops_the_wind_model():
    # (-8.0) ** (1/3) is a complex number to the interpreter; no wind formula can go on with it
    assert isinstance(PowerLawReference(uref=1.0, zref=1.0, alpha=1 / 3, zmin=-100.0).U(element_at(-8.0)), complex)
    with pytest.raises(ValueError):
        mvent.ModelVent(uref=1.0, zref=1.0, alpha=1 / 3, zmin=-100.0).U(element_at(-8.0))


def written_H(n, n0, xi):
    q = n / n0
    real = (1 - q ** 2) ** 2
    return 1 / (real + ((2 * xi) * n / n0) ** 2) ** 0.5


@pytest.mark.parametrize("n, n0, xi", [
    (1.0, 1.0, 0.0),  # 0.0 ** 2 and 0.0 ** 0.5, then a division by zero
    (INF, 1.0, 0.1),  # inf ** 2 and inf ** 0.5
    (1e200, 1.0, 0.1),  # a power beyond the doubles
    (2.0, 1.0, 0.0),  # (-3.0) ** 2
    (0.3, 1.0, 0.02),
])
def test_float_rules_in_the_spectra(n, n0, xi):
    assert outcome(lambda: dsp.H(n, n0, xi)) == outcome(lambda: written_H(n, n0, xi))


def nested(depth, leaf=1.0, kind=list):
    for _ in range(depth):
        leaf = kind([leaf])
    return leaf


def holding_itself(*items):
    row = list(items)
    row.append(row)
    return row


def twice_itself():
    # numpy refuses it at once; a walk of every path through it takes 2 ** 64 steps
    row = holding_itself(1.0)
    row.append(row)
    return row


def object_array_holding_itself():
    a = np.empty(2, dtype=object)
    a[0], a[1] = 1.0, a
    return a


ODD_NESTINGS = {
    "list holding itself": lambda: holding_itself(1.0),
    "list holding itself twice": twice_itself,
    "list holding only itself": holding_itself,
    "lists 100,000 deep": lambda: nested(100_000),
    "tuples 100,000 deep": lambda: nested(100_000, kind=tuple),
    "object array holding itself": object_array_holding_itself,
    "one level beyond numpy's deepest array, text at the bottom": lambda: nested(65, "1.5"),
}


@pytest.mark.parametrize("make", ODD_NESTINGS.values(), ids=ODD_NESTINGS.keys())
def test_odd_nestings_raise_what_numpy_raises(make):
    with pytest.raises(Exception) as numpy_error:
        np.asarray(make(), dtype=float)
    expected = dict(expected_exception=numpy_error.type, match=f"^{re.escape(str(numpy_error.value))}$")
    with pytest.raises(**expected):
        ms.intT(make(), [1.0, 2.0], 0, 1)
    with pytest.raises(**expected):
        ms.intT([0.0, 1.0], make(), 0, 1)


@pytest.mark.parametrize("bad", ["1.5", None])
def test_text_in_numpys_deepest_array_is_still_refused(bad):
    assert np.asarray(nested(64, 1.0), dtype=float).ndim == 64
    with pytest.raises(TypeError, match=r"must be real number, not (str|NoneType)"):
        ms.intT(nested(64, bad), [1.0], 0, 1)
