"""des_sigma: stress against height along the subdivided edges of each contour, ordered by
(height, abscissa), drawn as a line with a hatched shading to the zero-stress axis."""
import matplotlib.colors as mcolors
import matplotlib.ticker as mticker
import pytest
from drawing_axes import ax, law_in_python, line_data  # noqa: F401  (ax is a fixture)
from lois_reference import paraboleRect

import brantel.section.cara as cara
import brantel.section.lois as lois

E = 1000.0
LIN = lois.loiLIN(E)
BOX = [[0, 0], [2, 0], [2, 1], [0, 1], [0, 0]]  # closed, counter-clockwise, int coordinates


@pytest.mark.parametrize("disc, count", [(1, 5), (0, 5), (-3, 5), (2, 12), (3, 16), (None, 204)])
def test_each_edge_gives_disc_plus_one_points(ax, disc, count):
    args = () if disc is None else (disc,)
    assert cara.des_sigma(0.0, 0.001, 0.0, [BOX], [LIN], *args) is None
    assert len(ax.lines) == 1
    assert len(line_data(ax.lines[0])[1]) == count


def test_points_are_ordered_by_height_then_abscissa_with_the_law_stress(ax):
    cy, cx, em = 0.001, 0.002, 0.0005
    cara.des_sigma(cy, cx, em, [BOX], [LIN], 2)
    # by hand: the edges' starts, midpoints and ends, sorted by (y, x)
    points = [(0, 0), (0, 0), (1, 0), (2, 0), (2, 0), (0, 0.5), (2, 0.5),
              (0, 1), (0, 1), (1, 1), (2, 1), (2, 1)]
    sigma, y = line_data(ax.lines[0])
    assert y.tolist() == [p[1] for p in points]
    assert sigma.tolist() == [E * (x * cy + yy * cx + em) for x, yy in points]


def test_shading_and_line_style(ax):
    cara.des_sigma(0.0, 0.001, 0.0, [BOX, cara.tole(0.2, 0.2, yc=3.0)], [LIN, LIN])
    assert len(ax.lines) == 2 and len(ax.collections) == 2
    line = ax.lines[0]
    assert (line.get_color(), line.get_marker(), line.get_markersize()) == ("k", "o", 1.5)
    for fill in ax.collections:
        assert fill.get_hatch() == "---"
        assert tuple(fill.get_facecolor()[0]) == mcolors.to_rgba("lightgrey", 0.5)
        assert tuple(fill.get_edgecolor()[0][:3]) == mcolors.to_rgb("lightcoral")
    # the shaded area of the box runs between the profile and the axis: its x extent is [0, E·0.001]
    xs = ax.collections[0].get_paths()[0].vertices[:, 0]
    assert (xs.min(), xs.max()) == pytest.approx((0.0, E * 0.001))


def test_concrete_in_tension_lies_on_the_axis(ax):
    law = lois.loiPR(30, 0.002, 2)
    cara.des_sigma(0, 0.004, -0.002, [cara.tole(1.0, 0.5, yc=0.0)], [law], 4)
    sigma, y = line_data(ax.lines[0])
    assert sigma.tolist() == [float(paraboleRect(yy * 0.004 - 0.002, 30, 0.002, 2)) for yy in y]
    assert (sigma[y <= 0.5] == 0).all() and (sigma[y > 0.5] > 0).all()


SECTIONS = {
    "concrete and steel": ([cara.tole(0.5, 0.3, yc=0.0), cara.circle(0.01, 0.1, -0.2, n=7)],
                           [lois.loiPR(30, 0.002, 2), lois.loiEP(500.0, eps0=0.0005)]),
    "int corners, Sargin": ([BOX], [lois.loiSARG(30.0, 0.0022, 1.8)]),
}


@pytest.mark.parametrize("section, laws", SECTIONS.values(), ids=SECTIONS.keys())
@pytest.mark.parametrize("plane", [(0.0, 0.003, 0.0004), (0.002, -0.01, 0.001), (0, 0, 0.001)])
@pytest.mark.parametrize("disc", [1, 7])
def test_core_and_interpreter_paths_draw_the_same_bits(ax, section, laws, plane, disc):
    cara.des_sigma(*plane, section, laws, disc)
    cara.des_sigma(*plane, section, [law_in_python(law) for law in laws], disc)
    n = len(section)
    for native, generic in zip(ax.lines[:n], ax.lines[n:]):
        assert [d.tolist() for d in line_data(native)] == [d.tolist() for d in line_data(generic)]


@pytest.mark.parametrize("plane, contour", [
    # int products are the int 0 for the interpreter, and 0 + -0.0 is 0.0
    ((0, 0, -0.0), [[2, -2], [2, 0], [-2, 0], [-2, -2], [2, -2]]),
    # the first step of the edge from -0.0 to -1 is -0.0 + 0.0, that is 0.0
    ((0.0, 0.001, 0.0), [[-0.0, -0.0], [-2, -1], [1, -1], [-0.0, -0.0]]),
])
def test_negative_zero_gives_the_interpreter_signs(ax, plane, contour):
    cara.des_sigma(*plane, [contour], [LIN], 2)
    cara.des_sigma(*plane, [contour], [law_in_python(LIN)], 2)
    native, generic = (line_data(line) for line in ax.lines)
    assert [d.tobytes() for d in native] == [d.tobytes() for d in generic]


def test_strain_and_subdivision_fail_in_the_order_of_their_formulas(ax):
    # x·courby before y·courbx (the subdivided abscissae are floats)
    with pytest.raises(TypeError, match="can't multiply sequence"):
        cara.des_sigma("a", None, 0.0, [BOX], [LIN], 2)
    # the start's share of a step before the end's
    with pytest.raises(TypeError, match=r"for \*: 'NoneType' and 'int'"):
        cara.des_sigma(0.0, 0.001, 0.0, [[[None, 0.0], ["a", 1.0]]], [LIN], 2)


def test_empty_section_still_sets_formatters_and_minor_ticks(ax):
    assert cara.des_sigma(0.0, 0.001, 0.0, [], []) is None
    assert len(ax.lines) == 0 and len(ax.collections) == 0
    fx, fy = ax.xaxis.get_major_formatter(), ax.yaxis.get_major_formatter()
    assert isinstance(fx, mticker.FormatStrFormatter) and isinstance(fy, mticker.FormatStrFormatter)
    assert (fx(12.345), fy(0.25)) == ("12.3 MPa", "0.25 m")
    assert isinstance(ax.yaxis.get_minor_locator(), mticker.AutoMinorLocator)


def test_contours_beyond_the_laws_are_ignored(ax):
    cara.des_sigma(0.0, 0.001, 0.0, [BOX, BOX, BOX], [LIN, LIN], 1)
    assert len(ax.lines) == 2


@pytest.mark.parametrize("section, laws, disc, error", [
    ([BOX], [LIN], 2.5, TypeError),                                  # range bound
    ([[[0, 0, 0], [1, 0, 0]]], [LIN], 2, ValueError),                # not a pair
    ([BOX], [lois.loiSARG(30.0, 0.0, 2.0)], 2, ZeroDivisionError),   # the law's own error
])
def test_errors_of_the_interpreter_and_the_law_pass_through(ax, section, laws, disc, error):
    with pytest.raises(error):
        cara.des_sigma(0.0, 0.001, 0.0005, section, laws, disc)


def test_failure_part_way_keeps_the_contours_drawn(ax):
    def law(eps):
        raise LookupError("law")

    with pytest.raises(LookupError):
        cara.des_sigma(0.0, 0.001, 0.0, [BOX, BOX], [LIN, [law]])
    assert len(ax.lines) == 1
