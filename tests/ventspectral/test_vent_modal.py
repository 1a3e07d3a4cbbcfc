"""Modal force coefficients and aerodynamic damping and stiffness, against hand formulas for
one element across the wind (wind frame = global axes), and invariants of the whole study."""
import math
import os
import shutil

import numpy as np
import pandas as pd
import pytest

from brantel.geometrie import Point, Repere
from brantel.ventspectral.vent import ModelStructure
from windstudy import COEFS, DATA, RHO, U, one_element, output, run, steady_wind, table

B, L = 2.0, 8.0
# ends A and B of the element: translations, then rotations
SHAPE = ((0.1, 0.02, 0.3), (0.3, 0.04, 0.5), (0.01, 0.05, 0.0), (0.03, 0.07, 0.02))
OTHER = ((0.0, 0.1, -0.2), (0.05, 0.1, -0.1), (0.02, -0.03, 0.0), (0.0, -0.01, 0.01))
MODES = [[1.0, 100.0, 0.01], [2.0, 50.0, 0.02]]  # FREQ (Hz), MASSE (t), AMOR

SCAN_LABELS = ["H%d" % k for k in range(1, 7)] + ["A%d" % k for k in range(1, 7)] + ["P%d" % k for k in range(1, 7)]
SCAN = dict(zip(SCAN_LABELS, [-1.5, -0.4, -3.0, 0.7, 0.2, -0.3, 0.25, -0.12, 0.6, 0.1, -0.05, 0.08,
                              -0.9, 0.3, 0.15, -0.2, 0.05, 0.4]))


def across(folder, shapes=(SHAPE,), **kwargs):
    """One element along global Y, the wind along global X."""
    return one_element(folder, (0, 0, 0), (0, L, 0), b=B, shapes=shapes, caracmode=MODES[:len(shapes)], **kwargs)


def local(shape):
    """(dep, deplong) of a shape for the element across the wind: uloc = X, vloc = Z, local z = -Y."""
    T = (np.array(shape[0]) + np.array(shape[1])) / 2
    R = (np.array(shape[2]) + np.array(shape[3])) / 2
    return np.array([T[0], T[2], -R[1]]), T[1]


def pul(k):
    return MODES[k][0] * 2 * math.pi


def mas(k):
    return MODES[k][1] * 1000


C = COEFS
CINS_QS = np.array([[2 * C["CX"], C["DCX"], 0], [2 * C["CZ"], C["DCZ"], 0], [2 * B * C["CM"], B * C["DCM"], 0]])


def scanlan_matrices(k):
    K = B * pul(k) / U
    s = SCAN
    Cins = -K * np.array([[s["P1"], s["P5"], B * s["P2"]], [s["H5"], s["H1"], B * s["H2"]],
                          [B * s["A5"], B * s["A1"], B ** 2 * s["A2"]]])
    Kins = -K ** 2 * np.array([[s["P4"], s["P6"], B * s["P3"]], [s["H6"], s["H4"], B * s["H3"]],
                               [B * s["A6"], B * s["A4"], B ** 2 * s["A3"]]])
    return Cins, Kins


def scanlan_table():
    return {"T": (["Vred"] + SCAN_LABELS, [[v] + [SCAN[c] for c in SCAN_LABELS] for v in (0.0, 100.0)])}


def test_modal_force_coefficients(tmp_path):
    m = across(tmp_path / "data")
    out = run(m, tmp_path / "out")
    mode = m.tabModes[0]
    dep, deplong = local(SHAPE)
    coeff = np.array([C["CX"], C["CZ"], B * C["CM"]]) @ dep
    dcoeff = np.array([C["DCX"], C["DCZ"], B * C["DCM"]]) @ dep
    assert mode.fgen == pytest.approx(0.5 * RHO * U ** 2 * B * coeff * L, rel=1e-14)
    assert mode.fu == pytest.approx([0.5 * RHO * B * U * L * 2 * coeff], rel=1e-14)
    assert mode.fv == [0.0]
    assert mode.fw == pytest.approx([0.5 * RHO * B * U * L * dcoeff], rel=1e-14)
    row = table(out, "Dep_mod.csv").loc[0]
    assert (row.ELEMENT, row.MODE) == ("E1", 1)
    assert [row.Dlong, row.Dtrans, row.Rotation, row.DepLongi] == pytest.approx([*dep, deplong], rel=1e-15)
    gen = table(out, "Forces_gen.csv")
    assert list(gen.loc[0]) == ["E1", mode.fu[0], mode.fv[0], mode.fw[0]]


def test_quasi_steady_damping(tmp_path):
    m = across(tmp_path / "data")
    run(m, tmp_path / "out", aero=False)
    dep, _ = local(SHAPE)
    expected = 0.5 * RHO * B * U * L * (dep @ CINS_QS @ dep) / (2 * pul(0) * mas(0))
    assert m.ains[0, 0] == pytest.approx(expected, rel=1e-13)
    assert m.pins[0, 0] == 0.0


def test_scanlan_damping_and_stiffness(tmp_path):
    m = across(tmp_path / "data", scanlan=scanlan_table())
    run(m, tmp_path / "out", aero=True)
    dep, _ = local(SHAPE)
    Cins, Kins = scanlan_matrices(0)
    assert m.ains[0, 0] == pytest.approx(0.5 * RHO * B * U * L * (dep @ Cins @ dep) / (2 * pul(0) * mas(0)), rel=1e-13)
    assert m.pins[0, 0] == pytest.approx(0.5 * RHO * U ** 2 * L * (dep @ Kins @ dep) / mas(0), rel=1e-13)


def test_without_scanlan_table_only_the_longitudinal_damping_remains(tmp_path):
    t = math.radians(60.0)
    E = np.array([math.cos(t), math.sin(t), 0.0])
    m = one_element(tmp_path / "data", (0, 0, 0), tuple(10 * E), b=B, shapes=[SHAPE], caracmode=MODES[:1])
    run(m, tmp_path / "out", aero=True)
    deplong = (np.array(SHAPE[0]) + np.array(SHAPE[1])) / 2 @ E
    Ulong = U * math.cos(t)
    expected = 0.5 * RHO * B * Ulong * 10.0 * 2 * deplong ** 2 * C["CL"] / (2 * pul(0) * mas(0))
    assert m.ains[0, 0] == pytest.approx(expected, rel=1e-12)
    assert m.pins[0, 0] == 0.0


@pytest.mark.parametrize("aero", [False, True])
def test_coupling_between_modes(tmp_path, aero):
    scanlan = scanlan_table() if aero else None
    coupled = across(tmp_path / "c", shapes=(SHAPE, OTHER), scanlan=scanlan)
    run(coupled, tmp_path / "c" / "out", aero=aero, couplage=True)
    plain = across(tmp_path / "p", shapes=(SHAPE, OTHER), scanlan=scanlan)
    run(plain, tmp_path / "p" / "out", aero=aero)
    deps = [local(SHAPE)[0], local(OTHER)[0]]
    for i, j in [(0, 1), (1, 0)]:
        Cins, Kins = scanlan_matrices(i) if aero else (CINS_QS, np.zeros((3, 3)))
        a = 0.5 * RHO * B * U * L * (deps[i] @ Cins @ deps[j]) / (2 * pul(i) * mas(i))
        p = 0.5 * RHO * U ** 2 * L * (deps[i] @ Kins @ deps[j]) / mas(i)
        assert coupled.ains[i, j] == pytest.approx(a, rel=1e-12)
        assert coupled.pins[i, j] == pytest.approx(p, rel=1e-12, abs=1e-300)
    assert coupled.ains[0, 1] != pytest.approx(coupled.ains[1, 0], rel=1e-3)
    assert plain.ains[0, 1] == plain.ains[1, 0] == plain.pins[0, 1] == 0.0
    assert np.array_equal(np.diag(plain.ains), np.diag(coupled.ains))
    assert np.array_equal(np.diag(plain.pins), np.diag(coupled.pins))


def test_coupling_with_one_mode_changes_nothing(tmp_path):
    runs = []
    for couplage in (False, True):
        m = across(tmp_path / str(couplage))
        run(m, tmp_path / str(couplage) / "out", couplage=couplage)
        runs.append((m.ains.copy(), m.pins.copy()))
    assert all(np.array_equal(a, b) for a, b in zip(*runs))


def test_a_still_mode_adds_zeros(tmp_path):
    m = across(tmp_path / "data", shapes=((3 * ((0.0, 0.0, 0.0),) + ((0.0, 0.0, 0.0),)),))
    run(m, tmp_path / "out", aero=False)
    mode = m.tabModes[0]
    assert mode.fgen == 0.0 and mode.fu == mode.fv == mode.fw == [0.0]
    assert not m.ains.any()


def modal_terms(model):
    return ([(mode.fgen, list(mode.fu), list(mode.fv), list(mode.fw)) for mode in model.tabModes],
            model.ains.copy(), model.pins.copy())


def test_a_call_starts_from_empty_modal_terms(tmp_path, data_model):
    fresh = ModelStructure(data_model.mvent, DATA, "CAS1")
    run(fresh, tmp_path / "fresh", aero=True, couplage=True)
    first = run(data_model, tmp_path / "one", aero=True, couplage=True)
    second = run(data_model, tmp_path / "two", aero=True, couplage=True)
    (modes, ains, pins), (modes0, ains0, pins0) = modal_terms(data_model), modal_terms(fresh)
    assert modes == modes0 and len(modes[0][1]) == len(data_model.structure)
    assert np.array_equal(ains, ains0) and np.array_equal(pins, pins0) and ains.any() and pins.any()
    for name in ("Chargement.txt", "Caracteristiques.csv", "Forces_gen.csv", "Dep_mod.csv"):
        assert output(first, name) == output(second, name)


def test_a_filtered_call_after_a_full_one_labels_its_own_coefficients(tmp_path, data_model):
    keep = ("CA07_001", "PY1")
    alone = ModelStructure(data_model.mvent, DATA, "CAS1")
    expected = table(run(alone, tmp_path / "alone", filtre=lambda name: name in keep), "Forces_gen.csv")
    run(data_model, tmp_path / "all")
    got = table(run(data_model, tmp_path / "filtered", filtre=lambda name: name in keep), "Forces_gen.csv")
    assert list(got["ELEMENT"]) == list(keep)
    pd.testing.assert_frame_equal(got, expected)
    assert [mode.fgen for mode in data_model.tabModes] == [mode.fgen for mode in alone.tabModes]


def test_missing_mode_shape(tmp_path):
    m = across(tmp_path / "data", shapes=(SHAPE, OTHER))
    del m.tabModes[1].dept["E1"]
    with pytest.raises(KeyError, match="E1"):
        run(m, tmp_path / "out", couplage=True)
    # mode 0's coefficients were added before mode 1 was asked for the element's shape
    assert len(m.tabModes[0].fu) == 1 and m.tabModes[1].fu == [] and m.ains[0, 0] == 0.0


def test_zero_normal_speed_with_scanlan_derivatives(tmp_path):
    m = one_element(tmp_path / "data", (0, 0, 0), (5, 0, 0), shapes=[SHAPE], caracmode=MODES[:1],
                    scanlan=scanlan_table())
    with pytest.raises(ZeroDivisionError):
        run(m, tmp_path / "out", aero=True)
    assert len(m.tabModes[0].fu) == 1  # the modal force coefficients came first


def rotated_copy(source, target, angle):
    """The data folder with the case turned by `angle` degrees about the vertical axis."""
    shutil.copytree(source, target)
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def turn(frame, x, y):
        frame[x], frame[y] = c * frame[x] - s * frame[y], s * frame[x] + c * frame[y]

    case = os.path.join(target, "CAS1")
    geo = pd.read_csv(os.path.join(case, "GEOMODE"), sep=" *; *", engine="python")
    for end in "AB":
        turn(geo, "X" + end, "Y" + end)
    geo.to_csv(os.path.join(case, "GEOMODE"), sep=";", index=False)
    for k in (1, 2):
        path = os.path.join(case, "MODE%d" % k)
        shape = pd.read_csv(path, sep=" *; *", engine="python")
        for kind in "DR":
            for end in "AB":
                turn(shape, kind + "X" + end, kind + "Y" + end)
        shape.to_csv(path, sep=";", index=False)
    return target + os.sep


def test_turning_structure_and_wind_together_changes_no_modal_quantity(tmp_path):
    angle = 37.0
    results = []
    for name, pathdon, wind_frame in [("plain", DATA, Repere()),
                                      ("turned", rotated_copy(DATA, str(tmp_path / "turned"), angle),
                                       Repere().rotate(Point(0, 0, 1), angle))]:
        m = ModelStructure(steady_wind(repvent=wind_frame), pathdon, "CAS1")
        out = run(m, tmp_path / name / "out", aero=True, couplage=True)
        results.append((m, table(out, "Caracteristiques.csv")))
    (plain, plain_table), (turned, turned_table) = results
    # The incidence is an arc cosine near 1 for elements almost square to the wind, which
    # turns rounding into about 1e-8 rad: hence the tolerance.
    tol = dict(rel=1e-6, abs=1e-9)
    for a, b in zip(plain.tabModes, turned.tabModes):
        assert b.fgen == pytest.approx(a.fgen, **tol)
        for name in ("fu", "fv", "fw"):
            assert getattr(b, name) == pytest.approx(getattr(a, name), **tol)
    assert turned.ains.flatten() == pytest.approx(plain.ains.flatten(), rel=1e-6, abs=1e-15)
    assert turned.pins.flatten() == pytest.approx(plain.pins.flatten(), rel=1e-6, abs=1e-15)
    numeric = plain_table.columns.drop(["ELEMENT", "ie"])
    assert turned_table[numeric].to_numpy().flatten() == pytest.approx(
        plain_table[numeric].to_numpy().flatten(), **tol)
    # incidences agree up to a full turn, except on the vertical pylon PY1, whose section axes
    # are tied to the global X axis (its coefficients do not depend on the incidence)
    turn = (turned_table.ie - plain_table.ie + 180.0) % 360.0 - 180.0
    assert list(abs(turn[:3]) < 1e-5) == [True] * 3
