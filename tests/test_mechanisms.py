"""Mechanisms raise numpy's LinAlgError whatever their loads (none included), on every
factorisation; valid frames, however ill-conditioned, solve to an independent dense solve."""
import math

import numpy as np
import pytest

import brantel.modele as modele
from brantel.elements.planeframe import Noeud, Point, Poutre
from brantel.modele import Modele
from eqsys_reference import dense_reference
from random_frames import MECHANISMS, VALID, random_frame

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")

E, I, S = 210e6, 8.0e-5, 5.0e-3


def value(m):
    return m[0, 0]


def beam(model, a, b, E=E, I=I, S=S, k=0.0):
    p = Poutre(a, b)
    p.setCarac(E, I, S, k, 0.3)
    model.add(p)
    return p


def shared_translations(node):
    """A node at the same point, hinged to `node`: the two translations are the same DOFs."""
    other = Noeud(node.point)
    other.ddls[0], other.ddls[1] = node.ddls[0], node.ddls[1]
    return other


def pendulum(load=(1.0, -10.0, 0.0)):
    """Two rigidly joined segments hinged at the top of a fixed column, hanging beside it."""
    m = Modele()
    foot, top = Noeud(Point(0.0, 0.0, 0.0)), Noeud(Point(0.0, 4.0, 0.0))
    foot.setAppuis([True, True, True])
    beam(m, foot, top)
    mid, tip = Noeud(Point(3.0, 4.0, 0.0)), Noeud(Point(3.0, 0.0, 0.0))
    beam(m, shared_translations(top), mid)
    beam(m, mid, tip)
    tip.setForce(list(load))
    return m


def sliding_portal(load=(10.0, -20.0, 0.0)):
    """Three beams on two rollers: the horizontal translation is free."""
    m = Modele()
    a, b, c, d = (Noeud(Point(x, y, 0.0)) for x, y in ((0, 0), (0, 3), (5, 3), (5, 0)))
    for n in (a, d):
        n.setAppuis([False, True, False])
    beam(m, a, b), beam(m, b, c), beam(m, c, d)
    b.setForce(list(load))
    return m


def free_triangle(load=(0.0, 0.0, 0.0)):
    """An unsupported triangle."""
    m = Modele()
    a, b, c = (Noeud(Point(x, y, 0.0)) for x, y in ((0, 0), (4, 0), (1.5, 2.5)))
    beam(m, a, b), beam(m, b, c), beam(m, c, a)
    c.setForce(list(load))
    return m


def tip_spring(L=3.0, spring=1e8, E=E, I=I, S=S, P=(4.0, -10.0, 2.0)):
    """A cantilever with a spring under its tip (spring 0: the plain cantilever)."""
    m = Modele()
    a, b = Noeud(Point(0.0, 0.0, 0.0)), Noeud(Point(L, 0.0, 0.0))
    a.setAppuis([True, True, True])
    b.setAppuis([False, False, False], [0, spring, 0])
    b.setForce(list(P))
    beam(m, a, b, E, I, S)
    return m, b


# Each factorisation: the envelope's (as built), SuperLU's general one (K not exactly symmetric),
# and SuperLU's on the mixed system (D not the identity).
class Altered:
    def __init__(self, beam, how):
        self.beam, self.how = beam, how

    def getddls(self):
        return self.beam.getddls()

    def KelemGL(self):
        m = np.array(self.beam.KelemGL(), dtype=float)
        if self.how == "unsymmetric K":
            m[0, 1] *= 1 + 1e-15
        return m

    def DelemGL(self):
        m = np.array(self.beam.DelemGL(), dtype=float)
        return 2 * m if self.how == "D not the identity" else m

    def calcSol(self):
        return self.beam.calcSol()


PATHS = ["as built", "unsymmetric K", "D not the identity"]


def on_path(model, how):
    if how != "as built":
        model.elements[:] = [Altered(e, how) for e in model.elements]
    return model


@pytest.mark.parametrize("how", PATHS)
@pytest.mark.parametrize("make", [
    pendulum, lambda: pendulum((0.0, 0.0, 0.0)),
    sliding_portal, lambda: sliding_portal((0.0, -20.0, 0.0)),  # no load along the free sway
    free_triangle, lambda: free_triangle((1.0, 2.0, 0.5)),
], ids=["pendulum", "pendulum unloaded", "sliding portal", "sliding portal, vertical load",
        "free triangle unloaded", "free triangle loaded"])
def test_the_reported_mechanisms_raise(make, how):
    model = on_path(make(), how)
    with pytest.raises(np.linalg.LinAlgError, match="^Singular matrix$"):
        model.solve_statique()
    assert all(d.u == 0.0 and d.f == 0.0 for d in model.ddls)


@pytest.mark.parametrize("L, spring, expected", [
    # a 1e8 spring under the tip, its rotation free: u = P / (k + 3EI/L³)
    (3.0, 1e8, -10.0 / (1e8 + 3 * E * I / 3.0**3)),
    # clamped beams far below any engineering length: u = P·L³ / 3EI to rounding
    (1e-30, 0, -10.0 * 1e-90 / (3 * E * I)),
    (1e-100, 0, -10.0 * 1e-300 / (3 * E * I)),
], ids=["1e8 spring", "1e-30 m", "1e-100 m"])
def test_extreme_valid_cantilevers_keep_their_closed_forms(L, spring, expected):
    model, tip = tip_spring(L, spring, P=(0.0, -10.0, 0.0))
    model.solve_statique()
    assert value(tip.ddls[1].u) == pytest.approx(expected, rel=1e-9)


def dense_solve(model):
    """The same frame through numpy's dense sequence, as a rebound modele.eqsys runs it."""
    saved = modele.eqsys
    modele.eqsys = dense_reference
    try:
        model.solve_statique()
    finally:
        modele.eqsys = saved
    return np.array([value(d.u) for d in model.ddls])


@pytest.mark.parametrize("how", PATHS)
@pytest.mark.parametrize("kind", VALID + MECHANISMS)
def test_random_frames_raise_exactly_when_they_are_mechanisms(kind, how):
    """Twelve frames of each kind, half of the mechanisms without any load or settlement: every
    mechanism raises; every valid frame solves, to the dense solve of the same frame."""
    for seed in range(12):
        zero = kind in MECHANISMS and seed % 2 == 1
        model, mechanism = random_frame(np.random.default_rng([seed, 25]), kind, zero)
        on_path(model, how)
        if mechanism:
            with pytest.raises(np.linalg.LinAlgError, match="^Singular matrix$"):
                model.solve_statique()
            continue
        model.solve_statique()
        got = np.array([value(d.u) for d in model.ddls])
        again, _ = random_frame(np.random.default_rng([seed, 25]), kind, zero)
        expected = dense_solve(on_path(again, how))
        np.testing.assert_allclose(got, expected, rtol=1e-6, atol=1e-6 * np.abs(expected).max())
