"""calcP2 (concordance condition on the unclipped zone) and calcP3 (tendon in the formwork)."""
import numpy as np
import pandas as pd
import pytest

import brantel.prec.multispan as ms

from prec_span_oracle import J

P3_WARNINGS = [
    "Attention, le tracé concordant peut avoir une flèche supérieure à la flèche optimale utilisée pour déterminer F3",
    "-> vérifier que le tracé obtenu entre dans le coffrage",
]


def test_concordance_report(zoned, capsys):
    M, C = zoned
    ms.calcP2(M, C)
    out = capsys.readouterr().out.splitlines()
    x, expected, F2 = M.XX.to_numpy(), ["", "Condition de concordance (sur fuseau non tronqué):"], 0
    for k in (2, 3):
        x1, x2, x3 = C.XX[k - 2], C.XX[k - 1], C.XX[k]
        # the lower limit e1 = -cmin - Mmin/F stays concordant for F >= -J(Mmin/I) / J(cmin/I)
        fmin = -J(x, M.Mmin / M.I, x1, x2, x3) / J(x, M.cmin / M.I, x1, x2, x3)
        fmax = J(x, M.Mmax / M.I, x1, x2, x3) / J(x, M.cmax / M.I, x1, x2, x3)
        assert fmin > 0 and fmax > 0
        F2 = max(F2, fmin, fmax)
        expected += [f"   Travee {k}  - F2 (min) = {fmin:8.3f}", f"   Travee {k}  - F2 (max) = {fmax:8.3f}",
                     f"   Travee {k}  - J(e1)= {J(x, M.e1 * M.F, x1, x2, x3):8.3f} "
                     f"J(e2)= {J(x, M.e2 * M.F, x1, x2, x3):8.3f}"]
    assert out == expected + ["", f"   F2    = {F2:8.3f} MN"]


def test_concordance_forces_worked_by_hand(capsys):
    # two spans of 2 m, constant I = 2: the unit triangle has the area 2 and the trapezoid rule
    # is exact on it; Mmin = -3, cmin = 0.5 give F2 (min) = -(-3 * 2 / 2) / (0.5 * 2 / 2) = 6,
    # Mmax = 1, cmax = 0.25 give F2 (max) = (1 * 2 / 2) / (0.25 * 2 / 2) = 4
    x = np.arange(0.0, 4.5, 0.5)
    M = pd.DataFrame({"XX": x, "Mmin": -3.0, "Mmax": 1.0, "cmin": 0.5, "cmax": 0.25, "I": 2.0,
                      "e1": -1.0, "e2": 0.5, "F": 10.0})
    ms.calcP2(M, pd.DataFrame({"XX": [0.0, 2.0, 4.0]}))
    assert capsys.readouterr().out.splitlines()[2:] == [
        "   Travee 2  - F2 (min) =    6.000", "   Travee 2  - F2 (max) =    4.000",
        "   Travee 2  - J(e1)=  -20.000 J(e2)=   10.000", "", "   F2    =    6.000 MN"]


def test_negative_ratios_leave_F2_at_zero(zoned, capsys):
    M, C = zoned
    M["Mmin"], M["Mmax"] = 1.0, -1.0
    ms.calcP2(M, C)
    out = capsys.readouterr().out.splitlines()
    assert all(float(line.split("=")[1]) < 0 for line in out if "F2 (" in line)
    assert out[-1] == "   F2    =    0.000 MN"
    ms.calcP2(M, C.iloc[:2])
    assert capsys.readouterr().out.splitlines() == [
        "", "Condition de concordance (sur fuseau non tronqué):", "", "   F2    =    0.000 MN"]


def asymmetric():
    """Three spans 10, 12 and 8 m, v' != v, constant core limits cmin 0.3 and cmax 0.4."""
    x = np.arange(0.0, 31.0)
    Mmax = np.zeros_like(x)
    Mmin = np.full_like(x, -1.0)
    Mmax[[4, 16, 27]] = [20.0, 15.0, 20.0]  # the last span's peak repeats the first one's
    Mmin[[10, 22]] = [-30.0, -25.0]
    M = pd.DataFrame({"XX": x, "Mmin": Mmin, "Mmax": Mmax, "cmin": 0.3, "cmax": 0.4, "v'": 1.2, "d'": 0.1})
    C = pd.DataFrame({"XX": [0.0, 10.0, 22.0, 30.0], "v": 0.8, "d": 0.15})
    return M, C


def test_formwork_forces_worked_by_hand(capsys):
    M, C = asymmetric()
    ms.calcP3(M, C)
    K = 0.8 - 0.15 + 0.3  # support: v - d down to the lower core limit
    K2 = 1.2 - 0.1 + 0.4  # largest moment: v' - d' up to the upper core limit
    w1 = (4 - 0) / 10  # first span: from the end support 0, interior support 10
    F1 = abs((20 - w1 * -30) / (K2 + w1 * K))
    F2 = abs((15 - 0.5 * (-30 + -25)) / (K2 + 0.5 * (K + K)))
    w3 = (30 - 27) / 8  # last span: from the end support 30, interior support 22
    F3 = abs((20 - w3 * -25) / (K2 + w3 * K))
    assert (F1, F2, F3) == pytest.approx((32 / 1.88, 42.5 / 2.45, 29.375 / 1.85625), rel=1e-15)
    assert capsys.readouterr().out.splitlines() == [
        "", "Condition d'inscription du câble dans le coffrage",
        f"   Travee 1  - F3 = {F1:8.3f}", f"   Travee 2  - F3 = {F2:8.3f}", f"   Travee 3  - F3 = {F3:8.3f}",
        "", *P3_WARNINGS, f"   F3    = {max(F1, F2, F3):8.3f} MN"]


def test_single_span_takes_the_first_span_form(capsys):
    M, C = asymmetric()
    ms.calcP3(M, C.iloc[[0, 1]])
    w = 0.4
    expected = abs((20 - w * -30) / (1.5 + w * 0.95))
    assert capsys.readouterr().out.splitlines()[2] == f"   Travee 1  - F3 = {expected:8.3f}"
    ms.calcP3(M, C.iloc[:1])
    assert capsys.readouterr().out.splitlines() == [
        "", "Condition d'inscription du câble dans le coffrage", "", *P3_WARNINGS, "   F3    =    0.000 MN"]


def test_symmetric_girder_gives_equal_end_span_forces(zoned, capsys):
    M, C = zoned
    ms.calcP3(M, C)
    lines = [line for line in capsys.readouterr().out.splitlines() if "Travee" in line]
    assert len(lines) == 3 and lines[0][-8:] == lines[2][-8:]
    assert 0 < float(lines[0].split("=")[1]) < float(lines[1].split("=")[1])


def test_lines_before_a_failure_stay_printed(zoned, capsys):
    M, C = zoned
    with pytest.raises(KeyError, match="'Mmax'"):
        ms.calcP2(M.drop(columns="Mmax"), C)
    out = capsys.readouterr().out.splitlines()
    assert len(out) == 3 and out[2].startswith("   Travee 2  - F2 (min) = ")
    # the last span without a row in its second half: the first two spans are reported
    holed = M[M.XX < 115].reset_index(drop=True)
    with pytest.raises(ValueError, match=r"min\(\) arg is an empty sequence"):
        ms.calcP3(holed, C)
    out = capsys.readouterr().out.splitlines()
    assert [line[:20] for line in out[2:]] == ["   Travee 1  - F3 = ", "   Travee 2  - F3 = "]
