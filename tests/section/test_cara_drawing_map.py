"""des_sigma_sec and des_sec: the section in its plane, the stress map clipped to each contour
with one normalisation, the extreme-stress markers and the colour bar, and the outlines."""
import matplotlib.pyplot as plt
import numpy as np
import pytest
from drawing_axes import ax, law_in_python, line_data  # noqa: F401  (ax is a fixture)
from lois_reference import paraboleRect

import brantel.section.cara as cara
import brantel.section.lois as lois

E = 1000.0
LIN = lois.loiLIN(E)
PLATE = cara.tole(0.4, 0.2, yc=0.0)            # x in [-0.1, 0.1], y in [-0.2, 0.2]
T = cara.toleT(0.3, 0.05, 0.3, 0.25, 0.06)
DISC = cara.circle(0.05, 0.3, 0.0, n=12)


@pytest.fixture
def contourf_calls(monkeypatch):
    """The (xm, ym, z) handed to pyplot's contourf, recorded on the way."""
    calls = []
    original = plt.contourf

    def spy(xm, ym, z, *args, **kwargs):
        calls.append((np.array(xm), np.array(ym), np.array(z)))
        return original(xm, ym, z, *args, **kwargs)

    monkeypatch.setattr(plt, "contourf", spy)
    return calls


def test_markers_and_colour_bar_span_the_contour_point_stresses(ax):
    cy, cx, em = 0.001, 0.002, 0.0005
    assert cara.des_sigma_sec(cy, cx, em, [PLATE], [LIN]) is None
    stresses = [E * (x * cy + y * cx + em) for x, y in PLATE]
    smin, smax = min(stresses), max(stresses)
    assert plt.gca() is ax and len(ax.figure.axes) == 2
    scatter = ax.collections[0]
    assert scatter.get_offsets().tolist() == [[-0.1, -0.2], [0.1, 0.2]]
    assert scatter.get_array().tolist() == [smin, smax]
    bar = scatter.colorbar
    assert (bar.vmin, bar.vmax) == (smin, smax)
    assert bar.get_ticks().tolist() == np.linspace(smin, smax, 10).tolist()
    assert bar.cmap.name == "RdYlBu_r"


def test_ties_keep_the_first_point_met(ax):
    # bending about x only: the lower corners share the least stress, the upper ones the greatest
    cara.des_sigma_sec(0.0, 0.002, 0.0, [PLATE, cara.tole(0.4, 0.2, yc=0.0, xc=1.0)], [LIN, LIN])
    assert ax.collections[0].get_offsets().tolist() == [[0.1, -0.2], [0.1, 0.2]]  # tole starts lower right


def test_each_contour_gets_its_outline_and_a_map_clipped_to_it(ax):
    section = [T, DISC]
    cara.des_sigma_sec(0.002, 0.004, 0.001, section, [LIN, lois.loiPR(30, 0.002, 2)])
    outlines = [line for line in ax.lines if line.get_color() == "k"]
    assert [np.column_stack(line_data(line)).tolist() for line in outlines] == section
    maps = ax.collections[1:]
    assert len(maps) == 2
    norm = maps[0].norm
    assert maps[1].norm is norm and (norm.vmin, norm.vmax) == tuple(ax.collections[0].get_array())
    for cs, contour in zip(maps, section):
        assert cs.get_cmap().name == "RdYlBu_r"
        clip = cs.get_clip_path().get_fully_transformed_path().vertices
        assert clip[:len(contour)] == pytest.approx(ax.transData.transform(contour))
    assert ax.get_aspect() == 1.0 and ax.get_adjustable() == "box"


@pytest.mark.parametrize("pas", [0.03, None])
def test_grid_covers_the_bounding_box_by_steps_of_pas(ax, contourf_calls, pas):
    cy, cx, em = 0.001, -0.002, 0.0003
    cara.des_sigma_sec(cy, cx, em, [PLATE], [LIN], *([] if pas is None else [pas]))
    step = 0.005 if pas is None else pas
    (xm, ym, z), = contourf_calls
    assert xm[0].tolist() == np.arange(-0.1, 0.1 + step, step).tolist()
    assert ym[:, 0].tolist() == np.arange(-0.2, 0.2 + step, step).tolist()
    assert z.tolist() == (E * (xm * cy + ym * cx + em)).tolist()


def test_a_step_wider_than_the_contour_gives_two_grid_lines(ax, contourf_calls):
    cara.des_sigma_sec(0.0, 0.001, 0.0, [cara.tole(0.4, 0.01, yc=0.0)], [LIN], 0.05)
    assert contourf_calls[0][0].shape[1] == 2


@pytest.mark.parametrize("in_python", [False, True], ids=["core", "interpreter"])
def test_map_keeps_fractions_when_the_first_node_gives_the_integer_zero(ax, contourf_calls, in_python):
    law = lois.loiPR(30, 0.002, 2)  # int fc: 0 in tension and 30 on the plateau are ints
    cy, cx, em = 0.0, 0.01, 0.0005  # the lowest nodes are in tension
    cara.des_sigma_sec(cy, cx, em, [PLATE], [law_in_python(law) if in_python else law])
    (xm, ym, z), = contourf_calls
    assert z.dtype == float
    expected = [[float(paraboleRect(e, 30, 0.002, 2)) for e in row] for row in xm * cy + ym * cx + em]
    assert z.tolist() == expected
    assert z[0, 0] == 0 and (z % 1 != 0).any()


@pytest.mark.parametrize("plane", [(0.002, 0.004, 0.001), (0.0, -0.003, 0.0002), (0, 0, 0.0015)])
def test_core_and_interpreter_paths_draw_the_same_bits(ax, contourf_calls, plane):
    section = [T, DISC]
    laws = [lois.loiSARG(30.0, 0.0022, 1.8), lois.loiEP(500.0, -400.0, eps0=0.001)]
    cara.des_sigma_sec(*plane, section, laws, 0.01)
    cara.des_sigma_sec(*plane, section, [law_in_python(law) for law in laws], 0.01)
    scatters = [c for c in ax.collections if c.colorbar is not None]
    assert scatters[0].get_offsets().tolist() == scatters[1].get_offsets().tolist()
    assert scatters[0].get_array().tolist() == scatters[1].get_array().tolist()
    for (_, _, native), (_, _, generic) in zip(contourf_calls[:2], contourf_calls[2:]):
        assert native.tolist() == generic.tolist()


def nan_law(eps):
    return float("nan")


@pytest.mark.parametrize("section, laws, name", [
    ([], [], "xmin"),
    ([PLATE], [[nan_law]], "xmin"),
    ([PLATE], [[lambda eps: float("inf")]], "xmin"),
    ([PLATE], [[lambda eps: -float("inf")]], "xmax"),
])
def test_no_extreme_fails_before_drawing(ax, section, laws, name):
    with pytest.raises(UnboundLocalError, match=f"^local variable '{name}' referenced before assignment$"):
        cara.des_sigma_sec(0.0, 0.001, 0.0, section, laws)
    assert len(ax.collections) == 0 and len(ax.lines) == 0 and len(ax.figure.axes) == 1


def test_law_errors_pass_through(ax):
    with pytest.raises(ZeroDivisionError):
        cara.des_sigma_sec(0.0, 0.001, 0.001, [PLATE], [lois.loiSARG(30.0, 0.0, 2.0)])


def test_des_sec_draws_black_outlines_and_sets_equal_aspect(ax):
    section = [PLATE, T, DISC]
    assert cara.des_sec(section) is None
    assert [line.get_color() for line in ax.lines] == ["k"] * 3
    assert [np.column_stack(line_data(line)).tolist() for line in ax.lines] == section
    assert ax.get_aspect() == 1.0 and ax.get_adjustable() == "box"


def test_des_sec_on_an_empty_section_leaves_the_axes_alone(ax):
    cara.des_sec([])
    assert len(ax.lines) == 0 and ax.get_aspect() == "auto"


@pytest.mark.parametrize("draw", [
    lambda: cara.diagramme([PLATE], [LIN], [-0.2, 0.0, 0.2], [-0.001, 0.001, -0.001], 5),
    lambda: cara.des_sigma(0.0, 0.001, 0.0, [PLATE], [LIN]),
    lambda: cara.des_sigma_sec(0.0, 0.001, 0.0, [PLATE], [LIN], 0.02),
    lambda: cara.des_sec([PLATE]),
], ids=["diagramme", "des_sigma", "des_sigma_sec", "des_sec"])
def test_drawings_add_to_the_current_axes_and_touch_no_figure(ax, draw):
    ax.plot([0, 1], [0, 1], label="caller's")
    figures = plt.get_fignums()
    assert draw() is None
    assert plt.get_fignums() == figures and plt.gca() is ax
    assert ax.lines[0].get_label() == "caller's" and len(ax.lines) >= 2


def test_docstrings():
    assert cara.des_sigma_sec.__doc__ == "Dessin des contraintes en 2D avec des couleurs"
    assert cara.des_sigma.__doc__ is None and cara.des_sec.__doc__ is None
