"""calcConcord: the concordant line, its check, the tendon and sortie.csv."""
import numpy as np
import pandas as pd
import pytest

import brantel.prec.multispan as ms

from full_disk import fails_halfway, folder_state
from prec_span_oracle import J

ORDER = ["XX", "Mmin", "Mmax", "F", "B", "I", "v", "v'", "h", "d", "d'", "cmin", "cmax", "e1", "e2", "e1avt",
         "e2avt", "e1mod", "e2mod", "Beta", "Concordant", "Decal", "Cable"]


@pytest.fixture
def clipped(zoned):
    M, C = zoned
    ms.ecretage(M, C)
    return M, C


@pytest.mark.parametrize("b0, bn, offset", [(0, 0, 0), (1, 0.5, 0.1)])
def test_concordance_met_and_tendon_placed(clipped, workdir, capsys, b0, bn, offset):
    M, C = clipped
    ms.calcConcord(M, C, b0, bn, offset=offset)
    assert list(M.columns) == ORDER and list(C.columns[-2:]) == ["Beta", "Decal"]
    x = M.XX.to_numpy()
    for k in (1, 2):  # interior supports: J(F e00 / I) = 0
        scale = J(x, abs(M.Concordant) * M.F / M.I, C.XX[k - 1], C.XX[k], C.XX[k + 1])
        assert abs(J(x, M.Concordant * M.F / M.I, C.XX[k - 1], C.XX[k], C.XX[k + 1])) < 1e-12 * scale
    assert C.Beta.iloc[0] == b0 and C.Beta.iloc[-1] == bn
    np.testing.assert_allclose(M.Beta, np.interp(x, C.XX, C.Beta), rtol=0, atol=0)
    np.testing.assert_allclose(M.Concordant, M.e1 * M.Beta + (1 - M.Beta) * M.e2, rtol=1e-15)
    ends = M.XX.isin([C.XX.iloc[0], C.XX.iloc[-1]])
    assert (M.Decal[ends] == 0).all() and C.Decal.iloc[0] == 0 and C.Decal.iloc[-1] == 0
    interior = M.XX.isin(C.XX.iloc[1:-1])
    np.testing.assert_allclose(M.Cable[interior], -(M.d[interior] + offset), atol=1e-12)
    np.testing.assert_allclose(M.Cable, M.Concordant + M.Decal - M.v, atol=0)
    out = capsys.readouterr().out.splitlines()
    assert out[:2] == ["", "Vérification du tracé concordant"]
    assert [line[:19] for line in out[2:4]] == ["   APPUI 2 - J(e00)", "   APPUI 3 - J(e00)"]
    assert all(line.endswith((" 0.000", "-0.000")) for line in out[2:4])
    assert out[4:6] == ["", "Travure retenue & beta (coefficients d'interpolation du tracé concordant):"]
    assert "\n".join(out[6:]) == str(C[["XX", "Beta", "Decal"]])


def test_result_file(clipped, workdir):
    M, C = clipped
    M["note"] = "x"  # the caller's own columns travel with the table
    ms.calcConcord(M, C)
    text = (workdir / "sortie.csv").read_text()
    assert text.splitlines()[0] == ";" + ";".join(M.columns)
    assert text == M.to_csv(sep=";")
    back = pd.read_csv(workdir / "sortie.csv", sep=";", index_col=0)
    pd.testing.assert_frame_equal(back, M, check_exact=False, rtol=1e-15)


def test_single_interior_support(clipped, workdir):
    M, C = clipped
    C3 = C.iloc[:3].copy()
    M3 = M[M.XX <= C3.XX.iloc[-1]].copy()
    ms.calcConcord(M3, C3)
    x = M3.XX.to_numpy()
    assert abs(J(x, M3.Concordant * M3.F / M3.I, *C3.XX)) < 1e-9
    assert M3.Beta.iloc[0] == 0 and M3.Beta.iloc[-1] == 0


@pytest.mark.parametrize("rows, error", [(2, IndexError), (1, ValueError)])
def test_too_few_supports_change_nothing(clipped, workdir, capsys, rows, error):
    M, C = clipped
    before, cbefore = M.copy(), C.copy()
    with pytest.raises(error):
        ms.calcConcord(M, C.iloc[:rows])
    pd.testing.assert_frame_equal(M, before)
    pd.testing.assert_frame_equal(C, cbefore)
    assert capsys.readouterr().out == "" and not (workdir / "sortie.csv").exists()


def test_missing_zone_fails_before_anything_is_written(clipped, workdir, capsys):
    M, C = clipped
    M = M.drop(columns=["e1", "e2"])
    with pytest.raises(KeyError, match="'e2'"):  # the first integrand reads F, e2, e1, I
        ms.calcConcord(M, C)
    assert "Beta" not in M.columns and "Beta" not in C.columns
    assert capsys.readouterr().out == "" and not (workdir / "sortie.csv").exists()


def test_singular_system(clipped, workdir):
    M, C = clipped
    M["e1"] = M["e2"]  # a zone of no width: every coefficient vanishes
    with pytest.raises(np.linalg.LinAlgError):
        ms.calcConcord(M, C)
    assert "Beta" not in M.columns


def test_result_file_failing_halfway_keeps_the_previous_one(clipped, workdir, monkeypatch):
    M, C = clipped
    ms.calcConcord(M, C)
    before = folder_state(workdir)
    fails_halfway(monkeypatch, pd.DataFrame, "to_csv")
    with pytest.raises(OSError, match="No space left on device"):
        ms.calcConcord(M, C)
    assert folder_state(workdir) == before  # the previous sortie.csv whole, no temporary left
