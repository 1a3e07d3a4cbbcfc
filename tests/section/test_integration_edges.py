"""The edge integration int_seg: summed over a closed contour it must give the resultants of
an independent slicing integral (tests/support/section_oracle.py) to about 1e-12 of the
stress scale, for every law family, whatever the strain plane does along the edges."""
import math

import pytest

import brantel.section.cara as cara
import brantel.section.lois as lois
from brantel.section.integration import int_seg
from section_oracle import resultants


def contour_sum(points, plane, loi):
    total = [0.0, 0.0, 0.0]
    for p1, p2 in zip(points[:-1], points[1:]):
        share = int_seg(p1, p2, list(plane), loi)
        total = [t + s for t, s in zip(total, share)]
    return total


def elasto2_kinks(fymax, fymin, E, eps0):
    centre = (fymax + fymin) / E / 2
    half = (fymax - E * centre) / E
    return (eps0 + centre - half, eps0 + centre + half)


# name: (law list, strains where the law changes branch, stress scale)
LAWS = {
    "linear": (lois.loiLIN(210000.0), (), 210000.0 * 0.004),
    "parabola n=2": (lois.loiPR(30, 0.002, 2), (0, 0.002), 30),
    "parabola n=3": (lois.loiPR(45, 0.0025, 3), (0, 0.0025), 45),
    "parabola n=1.5": (lois.loiPR(30, 0.002, 1.5), (0, 0.002), 30),
    "Sargin k=1.5": (lois.loiSARG(30, 0.0022, 1.5), (0,), 30),
    "Sargin k=2": (lois.loiSARG(38, 0.0022, 2), (0,), 38),
    "Sargin k=2.4": (lois.loiSARG(38, 0.0022, 2.4), (0,), 38),
    "steel": (lois.loiEPs(500, 200000), (-0.0025, 0.0025), 500),
    "two plateaus, shifted": (lois.loiEP(400, -300, 200000.0, 0.001), elasto2_kinks(400, -300, 200000.0, 0.001), 400),
}

CONTOURS = {
    "rectangle": cara.tole(0.6, 0.4, yc=0.1, xc=0.05),
    "polygon": cara.circle(0.3, 0.1, -0.05),
    "T": cara.toleT(0.5, 0.1, 1.0, 0.3, 0.2),
}

PLANES = {
    "uniform": (0, 0, 0.001),
    "uniform at a kink": (0, 0, 0.0025),
    "nearly uniform": (1e-13, 1e-12, 0.001),
    "nearly uniform across a kink": (0, 1e-9, 0.002),
    "bending about x": (0, 0.004, 0.001),
    "biaxial": (0.003, 0.002, 0.0005),
    "strong bending": (1e-9, 0.004, 0.0021),
    "mostly tension": (0.002, -0.003, -0.0005),
    "short range across yield": (1e-5, 2e-5, 0.00248),
}


def area(points):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points[:-1], points[1:]))) / 2


@pytest.mark.parametrize("plane", PLANES.values(), ids=PLANES.keys())
@pytest.mark.parametrize("contour", CONTOURS.values(), ids=CONTOURS.keys())
@pytest.mark.parametrize("law", LAWS.values(), ids=LAWS.keys())
def test_contour_sum_matches_a_fine_independent_integration(law, contour, plane):
    loi, kinks, scale = law
    expected = resultants(contour, loi[0], plane, kinks)
    got = contour_sum(contour, plane, loi)
    # Coordinates stay below 1 m: one bound serves the force and the moments.
    assert got == pytest.approx(expected, rel=0, abs=1e-12 * scale * area(contour))


def wrapped(loi):
    """The same law through plain callables: the integration cannot recognise it."""
    return [lambda eps, f=f: f(eps) for f in loi]


@pytest.mark.parametrize("name", ["linear", "parabola n=2", "Sargin k=2.4", "steel", "two plateaus, shifted"])
@pytest.mark.parametrize("plane", [PLANES["bending about x"], PLANES["biaxial"], PLANES["nearly uniform"]])
def test_any_four_callables_give_the_same_resultants(name, plane):
    loi, _, scale = LAWS[name]
    contour = CONTOURS["T"]
    assert contour_sum(contour, plane, wrapped(loi)) == pytest.approx(
        contour_sum(contour, plane, loi), rel=0, abs=1e-12 * scale * area(contour))


def test_shares_are_floats_signed_by_the_edge_direction():
    loi, p1, p2, defo = lois.loiPR(30, 0.002, 2), [0.5, -0.2], [0.3, 0.4], [0.001, 0.002, 0.001]
    forward, backward = int_seg(p1, p2, defo, loi), int_seg(p2, p1, defo, loi)
    assert type(forward) is tuple and all(type(v) is float for v in forward)
    assert backward == pytest.approx([-v for v in forward], rel=1e-14)


def test_an_edge_in_line_with_the_origin_adds_nothing_and_asks_nothing():
    def refuse(eps):
        raise AssertionError("no strain to evaluate")
    assert int_seg([1.0, 2.0], [2.0, 4.0], [0.0, 0.001, 0.0], [refuse] * 4) == (0.0, 0.0, 0.0)


def test_callables_receive_float_strains_and_may_return_ints():
    seen = []
    def sigma(eps):
        seen.append(eps)
        return 2  # a uniform stress, as an integer
    n, mx, my = contour_sum(cara.tole(0.2, 0.1), (0, 0, 0.001), [sigma, None, None, None])
    assert all(type(e) is float for e in seen)
    assert (n, mx, my) == pytest.approx((2 * 0.02, 2 * 0.02 * -0.1, 0.0), abs=1e-17)


@pytest.mark.parametrize("loi,plane,error", [
    (lois.loiEPs(345, 0), (0, 0.001, 0.0), ZeroDivisionError),  # fy/E
    (lois.loiSARG(30, 0, 2.4), (0, 0.001, 0.0), ZeroDivisionError),  # eps/ec
    (lois.loiSARG(30, 0.0022, 1.5), (0, 0.03, 0.0), ValueError),  # strains past the pole at 2·ec
])
def test_a_law_that_cannot_be_evaluated_raises_its_own_error(loi, plane, error):
    with pytest.raises(error):
        contour_sum(cara.tole(0.4, 0.3, yc=0.0), plane, loi)


# Strains of the plate tole(1, 1) (x from -0.5 to 0.5, y from -1 to 0) across Sargin's pole at
# 2·ec = 0.0044, along x, y and a diagonal, rising and falling.
@pytest.mark.parametrize("plane", [(0.0005, 0, 0.0043), (-0.0005, 0, 0.0043), (0, -0.0005, 0.0043),
                                   (0, 0.0005, 0.0048), (0.0003, 0.0004, 0.0043), (-0.0003, -0.0004, 0.0043)])
@pytest.mark.parametrize("clockwise", [False, True])
def test_strains_across_the_sargin_pole_raise_the_primitives_error(plane, clockwise):
    loi = lois.loiSARG(30, 0.0022, 1.5)
    points = cara.tole(1, 1)[::-1] if clockwise else cara.tole(1, 1)
    with pytest.raises(ValueError, match="^math domain error$"):
        contour_sum(points, plane, loi)
    with pytest.raises(ValueError, match="^math domain error$"):
        cara.equilibre(*plane, [points], [loi])


# Sargin with its pole at 2^-8, a binary fraction, so that strains can sit exactly on it.
POLE = 2.0 ** -8
SARGIN_POLE = lois.loiSARG(35.0, 2.0 ** -9, 1.5)


# Sections whose own strains stay below the pole while the strain at the origin reaches or passes
# it: the plate at x = 5..6 under strains 0.0018..0.0013, then along y, diagonally, and with the
# origin exactly on the pole.
@pytest.mark.parametrize("points,plane", [
    (cara.tole(1, 1, yc=0.5, xc=5.5), (-0.0005, 0, 0.0043)),
    (cara.tole(1, 1, yc=5.5), (0, -0.0005, 0.0043)),
    (cara.tole(1, 1, yc=-5.5, xc=4.5), (-0.0003, 0.0004, 0.0065)),
    (cara.circle(0.4, -5.0, 1.0), (0.0005, 0.0001, POLE)),
    (cara.toleT(8.0, 0.2, 1.0, 0.6, 0.3), (0.0001, -0.0004, 0.0047)),
])
@pytest.mark.parametrize("clockwise", [False, True])
def test_a_section_below_the_pole_integrates_wherever_the_origin_lies(points, plane, clockwise):
    expected = resultants(points, SARGIN_POLE[0], plane)
    if clockwise:
        points, expected = points[::-1], [-v for v in expected]
    # Moment arms up to about 8 m.
    bound = 1e-12 * 35.0 * area(points) * 8
    assert contour_sum(points, plane, SARGIN_POLE) == pytest.approx(expected, rel=0, abs=bound)
    assert cara.equilibre(*plane, [points], [SARGIN_POLE]) == pytest.approx(expected, rel=0, abs=bound)


# The section's own strains at or past the pole: uniform (exactly on it, beyond it), or reaching it
# at one edge only while the origin lies past it.
@pytest.mark.parametrize("loi,points,plane", [
    (SARGIN_POLE, cara.tole(0.5, 0.3), (0, 0, POLE)),
    (SARGIN_POLE, cara.tole(0.5, 0.3), (0, 0, 0.02)),
    (lois.loiSARG(35.0, 0.002, 1.8), cara.tole(0.5, 0.3), (0.0, 0.0, 0.02)),
    (SARGIN_POLE, cara.tole(1, 1, yc=0.5, xc=5.5), (-2.0 ** -11, 0, POLE + 5 * 2.0 ** -11)),
])
@pytest.mark.parametrize("verbose", [False, True])
def test_section_strains_at_or_past_the_pole_raise_the_domain_error(loi, points, plane, verbose):
    with pytest.raises(ValueError, match="^math domain error$"):
        contour_sum(points, plane, loi)
    with pytest.raises(ValueError, match="^math domain error$"):
        cara.equilibre(*plane, [points], [loi], verbose)


def test_lois_functions_are_looked_up_when_the_law_is_integrated(monkeypatch):
    loi = lois.loiLIN(1000.0)
    before = contour_sum(cara.circle(0.2), (0.001, 0.003, 0.0005), loi)
    for name in ("lin", "lin_p1", "lin_p2", "lin_p3"):
        f = getattr(lois, name)
        monkeypatch.setattr(lois, name, lambda eps, E, f=f: f(eps, 2 * E))
    after = contour_sum(cara.circle(0.2), (0.001, 0.003, 0.0005), loi)
    assert after == pytest.approx([2 * v for v in before], rel=1e-13, abs=1e-18)


def test_signature():
    with pytest.raises(TypeError):
        int_seg([0, 0], [1, 0], [0, 0, 0])
    assert int_seg(p1=[1.0, 0.0], p2=[0.0, 1.0], defo=[0, 0, 0.0], loi=lois.loiLIN(2.0)) == (0.0, 0.0, 0.0)
