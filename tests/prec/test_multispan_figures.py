"""dessin: the two figures, inspected through their artists."""
import matplotlib.figure
import matplotlib.pyplot as plt
import numpy as np
import pytest

import brantel.prec.multispan as ms
from full_disk import fails_halfway, folder_state


@pytest.fixture
def designed(zoned, workdir):
    M, C = zoned
    ms.ecretage(M, C)
    ms.calcConcord(M, C)
    return M


def curves(ax):
    return [(line.get_label(), line.get_color(), line.get_linestyle()) for line in ax.get_lines()]


def test_figures(designed, workdir):
    M = designed
    plt.close("all")
    ms.dessin(M, "ignored", -1, 18)
    assert (workdir / "Fuseau.pdf").stat().st_size > 0 and (workdir / "Contraintes.pdf").stat().st_size > 0
    # the first figure is closed, the second stays open
    assert len(plt.get_fignums()) == 1
    fig = plt.gcf()
    assert tuple(fig.get_size_inches()) == pytest.approx((7.088571428571429, 10.02))
    top, bottom = fig.axes
    assert curves(top) == [("σ sup Mmin", "grey", "-"), ("σ sup Mmax", "k", "-"), ("lim", "red", "--"),
                           ("lim", "red", "--")]
    assert [t.get_text() for t in top.get_legend().get_texts()] == ["σ sup Mmin", "σ sup Mmax", "lim", "lim"]
    assert bottom.get_title() == "Contraintes en fibre inférieure" and top.get_title() == "Contraintes en fibre supérieure"
    sigma = (M.Mmax + M.F * M.Concordant) * -M["v'"] / M.I + M.F / M.B
    np.testing.assert_allclose(bottom.get_lines()[1].get_ydata(), sigma, rtol=1e-15)
    assert list(top.get_lines()[2].get_ydata()) == [-1] * len(M) and list(top.get_lines()[3].get_ydata()) == [18] * len(M)
    assert top.get_xlim() == (M.XX.min(), M.XX.max())
    assert top.yaxis.get_major_formatter().fmt == "%d MPa"


def test_first_figure(designed, monkeypatch):
    M = designed
    closed = []
    monkeypatch.setattr(plt, "close", lambda *a: closed.append(plt.gcf()))
    ms.dessin(M)
    fig = closed[0]
    assert tuple(fig.get_size_inches()) == pytest.approx((14.027999999999999, 9.924))
    tendon, moments, force = fig.axes
    assert curves(tendon) == [
        ("Coffrage sup", "k", "-"), ("Enrobage sup", "k", ":"), ("Centre de gravité", "k", "--"),
        ("Coffrage inf", "k", "-"), ("Enrobage inf", "k", ":"), ("e1", "b", "-."), ("e1 tronqué", "b", "-"),
        ("e2", "b", "--"), ("e2 tronqué", "b", "-"), ("Ligne concordante e00", "grey", "--"), ("Câble", "r", "-")]
    np.testing.assert_array_equal(tendon.get_lines()[-1].get_ydata(), M.Concordant + M.Decal)
    np.testing.assert_array_equal(tendon.get_lines()[4].get_ydata(), -M["v'"] + M["d'"])
    assert len(tendon.collections) == 1 and tendon.collections[0].get_hatch() == "///"
    assert tendon.get_legend()._ncols == 5
    assert [a.get_title() for a in fig.axes] == ["Tracé théorique du câble", "Moments ELS CARA", "Effort normal ELS CARA"]
    assert moments.yaxis_inverted() and not tendon.yaxis_inverted()
    assert force.get_ylim()[0] == 0 and curves(force) == [("N", "k", "-")]
    assert moments.yaxis.get_major_formatter().fmt == "%d MNm" and tendon.yaxis.get_major_formatter().fmt == "%.2f m"


@pytest.mark.parametrize("drop, error, drawn", [
    (None, ValueError, 11),  # an empty table: the builtin min of the first x limits
    ("Concordant", KeyError, 9),
    ("XX", KeyError, 0),
])
def test_a_failure_leaves_the_figure_under_construction_open(designed, drop, error, drawn):
    M = designed.iloc[:0] if drop is None else designed.drop(columns=drop)
    plt.close("all")
    with pytest.raises(error, match=r"^min\(\) " if drop is None else drop):
        ms.dessin(M)
    assert len(plt.get_fignums()) == 1 and len(plt.gcf().axes[0].get_lines()) == drawn


@pytest.mark.parametrize("failing", [1, 2])
def test_a_figure_failing_halfway_keeps_both_previous_files(designed, workdir, monkeypatch, failing):
    ms.dessin(designed)
    plt.close("all")
    for name in ("Fuseau.pdf", "Contraintes.pdf"):  # told apart from any run's figures
        (workdir / name).write_bytes(b"previous " + name.encode())
    before = folder_state(workdir)
    fails_halfway(monkeypatch, matplotlib.figure.Figure, "savefig", call=failing)
    with pytest.raises(OSError, match="No space left on device"):
        ms.dessin(designed)
    # both figures replaced or neither: a failure on the second leaves the first as it was too
    assert folder_state(workdir) == before  # and no temporary left


def test_a_stress_column_missing_keeps_both_previous_files(designed, workdir):
    ms.dessin(designed)
    plt.close("all")
    for name in ("Fuseau.pdf", "Contraintes.pdf"):
        (workdir / name).write_bytes(b"previous " + name.encode())
    before = folder_state(workdir)
    with pytest.raises(KeyError, match="B"):
        ms.dessin(designed.drop(columns="B"))  # read only by the second figure
    assert folder_state(workdir) == before


def test_every_whole_number_label_is_the_value_of_its_tick(designed, monkeypatch):
    closed = []
    monkeypatch.setattr(plt, "close", lambda *a: closed.append(plt.gcf()))
    ms.dessin(designed, "XX", -1, 18)
    labelled = 0
    for fig in (closed[0], plt.gcf()):
        fig.canvas.draw()
        for ax in fig.axes:
            for axis in (ax.xaxis, ax.yaxis):
                if not axis.get_major_formatter().fmt.startswith("%d"):
                    continue
                shown = [(tick.get_loc(), tick.label1.get_text()) for tick in axis.get_major_ticks()
                         if tick.get_visible() and tick.label1.get_text()]
                assert len(shown) >= 3
                # "%d MPa" under 7.5 reads "7 MPa": the tick must be a whole number for its label to be true
                assert [float(text.split()[0]) for _, text in shown] == [loc for loc, _ in shown]
                labelled += 1
    assert labelled == 9  # x of the five axes, y of the moments, the force and both stresses
