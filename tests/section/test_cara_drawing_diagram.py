"""diagramme: interaction curves of a section from the fans of pivot and the resultants of
equilibre, drawn on the current axes and dressed after every curve."""
import matplotlib.ticker as mticker
import pytest
from drawing_axes import ax, line_data  # noqa: F401  (ax is a fixture)

import brantel.section.cara as cara
import brantel.section.lois as lois

E, W, H = 30000.0, 0.3, 0.5
SECTION = [cara.tole(H, W, yc=0.0)]
LAWS = [lois.loiLIN(E)]
Y_LIM, EPS_LIM = [-0.25, 0.0, 0.25], [-0.001, 0.002, -0.001]


def closed_form(b, c):
    """(N, Mx) of the linear law over the symmetric rectangle: N = E·c·A, Mx = E·b·I."""
    return E * c * W * H, E * b * W * H**3 / 12


@pytest.mark.parametrize("nb", [2, 10, 75])
def test_one_curve_per_pivot_with_nb_planes_of_closed_form_resultants(ax, nb):
    assert cara.diagramme(SECTION, LAWS, Y_LIM, EPS_LIM, nb) is None
    fans, description = cara.pivot(Y_LIM, EPS_LIM, nb)
    assert len(ax.lines) == len(fans) == 3
    for line, fan in zip(ax.lines, fans):
        mx, n = line_data(line)
        assert len(mx) == nb
        expected = [closed_form(b, c) for b, c in fan]
        assert n == pytest.approx([e[0] for e in expected], rel=1e-12, abs=1e-12)
        assert mx == pytest.approx([e[1] for e in expected], rel=1e-12, abs=1e-12)
    labels = [t.get_text() for t in ax.get_legend().get_texts()]
    assert labels == ["Pivot y={:+.3f} eps={:+.4f}".format(y, e) for y, e in description]


@pytest.mark.parametrize("des, label", [
    ([-0.5, 0.0035], "Pivot y=-0.500 eps=+0.0035"),
    ([0.25, -0.01], "Pivot y=+0.250 eps=-0.0100"),
    ([1, 0], "Pivot y=+1.000 eps=+0.0000"),
])
def test_label_prints_signs_and_fixed_decimals(ax, monkeypatch, des, label):
    monkeypatch.setattr(cara, "pivot", lambda y, e, nb: ([[[0.001, 0.0]]], [des]))
    cara.diagramme(SECTION, LAWS, [0], [0], 75)
    assert [t.get_text() for t in ax.get_legend().get_texts()] == [label]


def test_names_are_looked_up_in_the_module_at_each_call(ax, monkeypatch):
    calls = []

    def fake_pivot(y, e, nb):
        calls.append(("pivot", y, e, nb))
        return [[[1.0, 2.0], [3.0, 4.0]], [[5.0, 6.0]]], [[0.1, 0.002], [0.2, -0.003]]

    def fake_equilibre(*args):
        calls.append(("equilibre",) + args)
        b, c = args[1], args[2]
        return b + c, b - c, 99.0

    monkeypatch.setattr(cara, "pivot", fake_pivot)
    monkeypatch.setattr(cara, "equilibre", fake_equilibre)
    cara.diagramme(SECTION, LAWS, "y", "eps", 12)
    assert calls[0] == ("pivot", "y", "eps", 12)
    assert [c[1:4] for c in calls[1:]] == [(0, 1.0, 2.0), (0, 3.0, 4.0), (0, 5.0, 6.0)]
    assert all(c[4] is SECTION and c[5] is LAWS and len(c) == 6 for c in calls[1:])
    assert [line_data(line)[0].tolist() for line in ax.lines] == [[-1.0, -1.0], [-1.0]]
    assert [line_data(line)[1].tolist() for line in ax.lines] == [[3.0, 7.0], [11.0]]


def test_axes_are_dressed_after_the_curves(ax):
    cara.diagramme(SECTION, LAWS, Y_LIM, EPS_LIM, 5)
    fx, fy = ax.xaxis.get_major_formatter(), ax.yaxis.get_major_formatter()
    assert isinstance(fx, mticker.FormatStrFormatter) and isinstance(fy, mticker.FormatStrFormatter)
    assert (fx(2.25), fy(-1.5)) == ("2.2 MNm", "-1.50 MN")
    assert isinstance(ax.xaxis.get_minor_locator(), mticker.AutoMinorLocator)
    major = ax.xaxis.get_major_ticks()[0].gridline
    minor = ax.yaxis.get_minor_ticks()[0].gridline
    assert (major.get_visible(), major.get_color(), major.get_linestyle()) == (True, "gray", "--")
    assert (minor.get_visible(), minor.get_color(), minor.get_linestyle(), minor.get_alpha()) == (
        True, "darkgray", "-", 0.1)


def test_second_call_adds_curves_and_one_legend_lists_them_all(ax):
    cara.diagramme(SECTION, LAWS, Y_LIM, EPS_LIM, 5)
    cara.diagramme(SECTION, LAWS, [-0.25, 0.25], [-0.001, 0.001], 5)
    assert len(ax.lines) == 5
    assert len(ax.get_legend().get_texts()) == 5


def test_no_pivot_draws_and_dresses_nothing(ax):
    cara.diagramme(SECTION, LAWS, [0.1], [0.002], 75)
    assert len(ax.lines) == 0 and ax.get_legend() is None
    assert isinstance(ax.xaxis.get_major_formatter(), mticker.ScalarFormatter)
    assert isinstance(ax.xaxis.get_minor_locator(), mticker.NullLocator)
    assert not ax.xaxis.get_major_ticks()[0].gridline.get_visible()


@pytest.mark.parametrize("pivot_result, equilibre_result, message", [
    (([[[0.0, 1.0]]], [[0, 0]], None), (1, 2, 3), "too many values to unpack (expected 2)"),
    (([[[0.0, 1.0, 2.0]]], [[0, 0]]), (1, 2, 3), "too many values to unpack (expected 2)"),
    (([[[0.0, 1.0]]], [[0, 0]]), (1, 2), "not enough values to unpack (expected 3, got 2)"),
])
def test_results_of_another_shape_fail_with_unpacking_errors(ax, monkeypatch, pivot_result, equilibre_result,
                                                             message):
    monkeypatch.setattr(cara, "pivot", lambda y, e, nb: pivot_result)
    monkeypatch.setattr(cara, "equilibre", lambda *args: equilibre_result)
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        cara.diagramme(SECTION, LAWS, [0], [0], 75)


def test_failure_part_way_keeps_the_curves_drawn(ax, monkeypatch):
    monkeypatch.setattr(cara, "pivot", lambda y, e, nb: ([[[1.0, 0.0]], [[2.0, 0.0]]], [[0, 0], [1, 0]]))

    def equilibre(zero, b, c, section, laws):
        if b == 2.0:
            raise ArithmeticError("from the caller's equilibre")
        return 1.0, 2.0, 3.0

    monkeypatch.setattr(cara, "equilibre", equilibre)
    with pytest.raises(ArithmeticError, match="caller's equilibre"):
        cara.diagramme(SECTION, LAWS, [0], [0], 75)
    assert len(ax.lines) == 1


def test_signature_and_docstring():
    assert cara.diagramme.__doc__ == "Prépare le tracé du diagramme d'interaction"
    with pytest.raises(TypeError):
        cara.diagramme(SECTION, LAWS, Y_LIM, EPS_LIM)
