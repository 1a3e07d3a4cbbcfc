"""equilibre: the resultants of a strain plane against closed forms, and its wiring to int_seg."""
import math

import pytest

import brantel.section.cara as cara
import brantel.section.lois as lois


def polygon_moments(pts):
    """A, ∫y, ∫x, ∫y², ∫x², ∫xy of a counter-clockwise polygon, by the vertex formulas."""
    A = Sx = Sy = Ixx = Iyy = Ixy = 0.0
    for (x0, y0), (x1, y1) in zip(pts[:-1], pts[1:]):
        c = x0 * y1 - x1 * y0
        A += c / 2
        Sx += (y0 + y1) * c / 6
        Sy += (x0 + x1) * c / 6
        Ixx += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12
        Iyy += (x0 * x0 + x0 * x1 + x1 * x1) * c / 12
        Ixy += (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) * c / 24
    return A, Sx, Sy, Ixx, Iyy, Ixy


SECTIONS = {
    "T": [cara.toleT(0.5, 0.1, 1.0, 0.3, 0.2)],
    "offset polygon": [cara.circle(0.3, 0.2, -0.1, n=9)],
    "two plates": [cara.tole(0.02, 0.4, yc=0.3), cara.tole(0.02, 0.4, yc=-0.3, xc=0.1)],
}


@pytest.mark.parametrize("toles", SECTIONS.values(), ids=SECTIONS.keys())
@pytest.mark.parametrize("plane", [(0, 0, 0.001), (0.002, -0.001, 0.0005), (1e-12, 0.003, -0.001)])
def test_linear_law_gives_the_area_moments(toles, plane):
    E = 30000.0
    cy, cx, e0 = plane
    N = Mx = My = 0.0
    for pts in toles:
        A, Sx, Sy, Ixx, Iyy, Ixy = polygon_moments(pts)
        N += E * (e0 * A + cx * Sx + cy * Sy)
        Mx += E * (e0 * Sx + cx * Ixx + cy * Ixy)
        My += E * (e0 * Sy + cx * Ixy + cy * Iyy)
    got = cara.equilibre(cy, cx, e0, toles, [lois.loiLIN(E)] * len(toles))
    assert got == pytest.approx((N, Mx, My), rel=0, abs=1e-12 * E * 0.004)


@pytest.mark.parametrize("loi,stress", [(lois.loiPR(30, 0.002, 2), 22.5), (lois.loiEPs(345, 210000.0), 210.0)])
def test_uniform_strain_gives_stress_times_area(loi, stress):
    toles = [cara.toleT(0.5, 0.1, 1.0, 0.3, 0.2)]
    A, Sx, Sy, *_ = polygon_moments(toles[0])
    assert cara.equilibre(0, 0, 0.001, toles, [loi]) == pytest.approx(
        (stress * A, stress * Sx, stress * Sy), rel=1e-14, abs=1e-14)


@pytest.mark.parametrize("curvature", [0.01, 0.02, 1.0])
def test_steel_rectangle_moment_tends_to_the_plastic_moment(curvature):
    fy, E, b, h = 345, 210000.0, 0.3, 0.5
    c = fy / E / curvature  # half-depth of the elastic core
    plastic = fy * b * h ** 2 / 4
    N, Mx, My = cara.equilibre(0, curvature, 0.0, [cara.tole(h, b, yc=0.0)], [lois.loiEPs(fy, E)])
    assert Mx == pytest.approx(fy * b * (h ** 2 / 4 - c ** 2 / 3), rel=1e-13)
    assert (N, My) == pytest.approx((0, 0), abs=1e-12 * plastic)
    if curvature == 1.0:
        assert Mx == pytest.approx(plastic, rel=1e-4)


@pytest.mark.parametrize("top,depth", [(0.0035, 0.2), (0.003, 0.35), (0.0025, 0.1)])
def test_parabola_rectangle_block(top, depth):
    """Rectangle hanging below y = 0, compressed at the top, neutral axis at `depth`."""
    fc, ec, b, h = 30, 0.002, 0.3, 0.5
    N, Mx, My = cara.equilibre(0, top / depth, top, [cara.tole(h, b)], [lois.loiPR(fc, ec, 2)])
    assert N == pytest.approx(fc * b * depth * (1 - ec / (3 * top)), rel=1e-13)
    assert Mx == pytest.approx(-fc * b * (depth / top) ** 2 * (top ** 2 / 2 - top * ec / 3 + ec ** 2 / 12), rel=1e-13)
    assert My == pytest.approx(0, abs=1e-14)
    if top == 0.0035:  # the block's classic factors 0.8095 and 0.416
        assert N / (fc * b * depth) == pytest.approx(0.8095, abs=1e-4)
        assert -Mx / N / depth == pytest.approx(0.416, abs=1e-3)


# ---- wiring -----------------------------------------------------------------------------------

@pytest.fixture
def calls(monkeypatch):
    """int_seg rebound to a recorder that answers (1, 2, 3) for every edge."""
    seen = []

    def int_seg(p1, p2, defo, loi):
        seen.append((p1, p2, defo, loi))
        return (1, 2, 3)
    monkeypatch.setattr(cara, "int_seg", int_seg)
    return seen


def test_each_edge_goes_to_int_seg_in_order(calls):
    rect, loi = cara.tole(0.02, 1.0), object()
    assert cara.equilibre(0.1, 0.2, 0.3, [rect], [loi]) == (4, 8, 12)
    assert len(calls) == 4
    defo = calls[0][2]
    assert defo == [0.1, 0.2, 0.3] and all(c[2] is defo for c in calls)
    assert all(c[3] is loi for c in calls)
    assert all(c[0] is rect[i] and c[1] is rect[i + 1] for i, c in enumerate(calls))
    assert calls[3][0] == [-0.5, -0.02] and calls[3][1] == [0.5, -0.02]


def test_the_shorter_list_ends_the_walk(calls):
    toles = [cara.tole(0.02, 1.0), [[0, 0]], [], cara.tole(0.02, 1.0)]
    assert cara.equilibre(0, 0, 0, toles, ["a", "b", "c"]) == (4, 8, 12)
    assert {c[3] for c in calls} == {"a"}


@pytest.mark.parametrize("toles,laws", [([], []), ([cara.tole(0.02, 1.0)], []), ([], [lois.loiLIN(1.0)]),
                                        ([[], [[0.0, 1.0]]], [lois.loiLIN(1.0)] * 2)])
def test_no_edge_gives_integer_zeros(toles, laws):
    r = cara.equilibre(0, 0.001, 0.001, toles, laws)
    assert r == (0, 0, 0) and all(type(v) is int for v in r)


def test_verbose_prints_the_running_sums(capsys):
    toles, laws = [cara.tole(0.4, 0.3, yc=0.1)], [lois.loiPR(30, 0.002, 2)]
    quiet = cara.equilibre(0.001, 0.002, 0.001, toles, laws)
    assert capsys.readouterr().out == ""
    loud = cara.equilibre(0.001, 0.002, 0.001, toles, laws, verbose="yes")
    lines = capsys.readouterr().out.splitlines()
    assert len(lines) == 4 and lines[-1] == str(list(loud))
    assert loud == quiet


RC = ([cara.tole(0.5, 0.3, yc=0.0)] + [cara.circle(0.01, x, y) for x in (-0.1, 0.1) for y in (-0.2, 0.2)],
      [lois.loiPR(30, 0.002, 2)] + [lois.loiEPs(500, 200000)] * 4)


def test_a_rebound_int_seg_gives_the_same_bits(monkeypatch):
    native = cara.equilibre(0.0004, 0.003, 0.0005, *RC)
    original = cara.int_seg
    monkeypatch.setattr(cara, "int_seg", lambda *a: original(*a))
    assert cara.equilibre(0.0004, 0.003, 0.0005, *RC) == native


def test_caller_supplied_laws_give_the_same_resultants():
    toles, laws = RC
    wrapped = [[lambda e, f=f: f(e) for f in loi] for loi in laws]
    assert cara.equilibre(0.0004, 0.003, 0.0005, toles, wrapped) == pytest.approx(
        cara.equilibre(0.0004, 0.003, 0.0005, toles, laws), rel=1e-13)


def test_errors_pass_through(monkeypatch):
    with pytest.raises(ZeroDivisionError):
        cara.equilibre(0, 0.001, 0, [cara.tole(0.4, 0.3)], [lois.loiEPs(345, 0)])
    with pytest.raises(TypeError):
        cara.equilibre(0, 0, 0, [5], [lois.loiLIN(1.0)])  # a contour without a length
    monkeypatch.setattr(cara, "int_seg", lambda *a: (1, 2))
    with pytest.raises(IndexError):
        cara.equilibre(0, 0, 0, [cara.tole(0.4, 0.3)], [None])


def test_int_seg_is_needed_only_when_there_is_an_edge(monkeypatch):
    monkeypatch.delattr(cara, "int_seg")
    assert cara.equilibre(0, 0, 0.001, [[[0.0, 0.0]]], [lois.loiLIN(1.0)]) == (0, 0, 0)
    with pytest.raises(NameError, match="int_seg"):
        cara.equilibre(0, 0, 0.001, [cara.tole(0.4, 0.3)], [lois.loiLIN(1.0)])


# ---- planes that are not finite ---------------------------------------------------------------

def _python_laws():
    """The laws of RC as lists of plain Python functions: equilibre's interpreter-level walk."""
    import lois_reference as ref
    concrete = [lambda e, f=f: f(e, 30, 0.002, 2) for f in
                (ref.paraboleRect, ref.paraboleRect_p1, ref.paraboleRect_p2, ref.paraboleRect_p3)]
    steel = [lambda e, f=f: f(e, 500, 200000) for f in
             (ref.ElastoPlastique, ref.ElastoPlastique_p1, ref.ElastoPlastique_p2, ref.ElastoPlastique_p3)]
    return [concrete] + [steel] * 4


def _bits(values):
    return [("nan" if math.isnan(v) else v) for v in values]


@pytest.mark.parametrize("plane,undefined", [
    ((math.nan, 0.0, 0.001), True), ((0.0, math.nan, 0.001), True), ((0.0, 0.0, math.nan), True),
    ((0.0004, 0.003, math.nan), True), ((math.inf, 0.0, 0.001), True), ((0.0, -math.inf, 0.001), True),
    ((0.0, 0.0, math.inf), False), ((0.0, 0.0, -math.inf), False), ((0.0, 0.001, math.inf), False),
])
def test_planes_that_are_not_finite_give_the_walks_resultants(plane, undefined):
    toles, laws = RC
    native = cara.equilibre(*plane, toles, laws)
    walked = cara.equilibre(*plane, toles, _python_laws())
    assert _bits(native) == _bits(walked)
    # A strain that is not a number somewhere makes every resultant NaN, never the resultants of
    # another plane; an infinite uniform strain gives each law's stress there.
    assert all(math.isnan(v) for v in native) == undefined
    if not undefined:
        A = sum(polygon_moments(pts)[0] for pts in toles)
        steel = 4 * polygon_moments(toles[1])[0]
        stress = 30 if plane[2] > 0 else 0
        assert native[0] == pytest.approx(stress * (A - steel) + math.copysign(500, plane[2]) * steel, rel=1e-12)


def test_a_law_element_impostor_is_called_not_asked_for_a_native_reader():
    # A class can take the law elements' type name through __name__; only the package's own
    # elements may hand over a native reader, so the impostor's method must never run (it could
    # empty the list the section analysis is reading).
    genuine = lois.loiSARG(35.0, 0.002, 1.8)
    law = []

    class Impostor:
        asked = 0

        def __init__(self, f):
            self.f = f

        def __call__(self, eps):
            return self.f(eps)

        def _native_reader(self):
            Impostor.asked += 1
            law.clear()
            raise AttributeError("_native_reader")

    Impostor.__name__ = type(genuine[0]).__module__ + "." + type(genuine[0]).__name__
    law.extend([genuine[0]] + [Impostor(f) for f in genuine[1:]])
    toles = [cara.tole(0.5, 0.3)]
    got = cara.equilibre(0.0, 0.001, 0.001, toles, [law])
    assert Impostor.asked == 0
    assert got == pytest.approx(cara.equilibre(0.0, 0.001, 0.001, toles, [genuine]), rel=1e-9)
