"""Element wind frames, static loads, load lines and the characteristics table."""
import math

import numpy as np
import pytest

from brantel.geometrie import Point, Repere
import brantel.ventspectral.vent as vent
from brantel.ventspectral.vent import Element, ModelStructure
from windcase import constant_type, write_case
from windmodel import PowerLawWind, RecordingWind
from windstudy import COEFS, RHO, U, one_element, output, run, steady_wind, table


def test_element_across_the_wind(tmp_path):
    m = one_element(tmp_path / "data", (0, 0, 0), (0, 8, 0), b=2.0)
    out = run(m, tmp_path / "out")
    e = m.structure[0]
    assert (tuple(e.uloc), tuple(e.vloc)) == ((1.0, 0.0, 0.0), (0.0, 0.0, 1.0))
    row = table(out, "Caracteristiques.csv").loc[0]
    assert (row.ie, row.Utrans, row.Ulong, row.L, row.U, row.Rho, row.B) == (0.0, U, 0.0, 8.0, U, RHO, 2.0)
    q = 0.5 * RHO * U ** 2 * 2.0 / 1000
    fx, fz, mx = q * COEFS["CX"], q * COEFS["CZ"], 0.5 * RHO * U ** 2 * 2.0 ** 2 / 1000 * COEFS["CM"]
    lines = output(out, "Chargement.txt").splitlines()
    assert lines == ["E1 UNIF GL FX %r FY 0.0 FZ %r" % (fx, fz), "E1 UNIF LO CX %r" % mx]


@pytest.mark.parametrize("theta", [30.0, 60.0, 150.0, 90.0])
@pytest.mark.parametrize("exp", [1, 0, 2])
def test_horizontal_element_at_an_angle_to_the_wind(tmp_path, theta, exp):
    t = math.radians(theta)
    L = 10.0
    m = one_element(tmp_path / "data", (0, 0, 0), (L * math.cos(t), L * math.sin(t), 0.0), b=1.5)
    out = run(m, tmp_path / "out", exp=exp)
    e, row = m.structure[0], table(out, "Caracteristiques.csv").loc[0]
    sin, cos = math.sin(t), abs(math.cos(t))
    assert row.Utrans == pytest.approx(U * sin ** exp, rel=1e-14)
    assert row.Ulong == pytest.approx(U * cos ** exp, rel=1e-14, abs=1e-13)
    assert row.ie == pytest.approx(0.0, abs=1e-12)
    assert np.allclose(tuple(e.uloc), (sin, -math.cos(t), 0.0), atol=1e-15)
    assert np.allclose(tuple(e.vloc), (0.0, 0.0, 1.0), atol=1e-15)
    # the load: across the element from the normal speed, along it (CL at the angle to the
    # wind, pushed downwind) from the longitudinal speed
    q, qlong = 0.5 * RHO * (U * sin ** exp) ** 2 * 1.5 / 1000, 0.5 * RHO * (U * cos ** exp) ** 2 * 1.5 / 1000
    downwind = math.copysign(1.0, math.cos(t)) * np.array([math.cos(t), math.sin(t), 0.0])
    expected = q * (COEFS["CX"] * np.array([sin, -math.cos(t), 0.0]) + COEFS["CZ"] * np.array([0, 0, 1.0])) \
        + qlong * COEFS["CL"] * downwind
    fx, fy, fz = (float(v) for v in output(out, "Chargement.txt").split()[4:9:2])
    assert np.allclose((fx, fy, fz), expected, rtol=1e-13, atol=1e-16)


def test_incidence_of_a_rising_or_falling_wind(tmp_path):
    # a non-constant table: CX = 1 + ANGLE / 100, CZ = ANGLE / 50
    rows = [[a, 1 + a / 100, a / 50, 0.0, a / 1000, 0.0, 0.0, 0.0] for a in (-180.0, 0.0, 180.0)]
    for a in (20.0, -35.0):
        wind = steady_wind(repvent=Repere().rotate(Point(0, 1, 0), -a))  # x = (cos a, 0, sin a)
        pathdon = write_case(tmp_path / str(a), {"T": rows}, [["E1", 0, 0, 0, 0, 5, 0, "T", 1.0]])
        m = ModelStructure(wind, pathdon)
        out = run(m, tmp_path / str(a) / "out")
        e, row = m.structure[0], table(out, "Caracteristiques.csv").loc[0]
        assert row.ie == pytest.approx(a, abs=1e-12)  # positive towards the element's y axis (up)
        assert row.CX == pytest.approx(1 + a / 100) and row.CY == pytest.approx(a / 50)
        assert row.CM == pytest.approx(a / 1000) and row.DCZ == 0.0
        assert np.allclose(tuple(e.uloc), tuple(Point(1, 0, 0).passage(A=wind.repvent)), atol=1e-15)


def test_element_along_the_wind(tmp_path):
    # no cross-flow: the wind axes are null and only the longitudinal load remains
    m = one_element(tmp_path / "data", (0, 0, 0), (-4, 0, 0), b=2.0)
    out = run(m, tmp_path / "out")
    e, row = m.structure[0], table(out, "Caracteristiques.csv").loc[0]
    assert tuple(e.uloc) == tuple(e.vloc) == (0.0, 0.0, 0.0)
    assert (row.Utrans, row.Ulong, row.ie) == (0.0, U, 90.0)
    assert row.CX == COEFS["CX"]
    fx = 0.5 * RHO * U ** 2 * 2.0 / 1000 * COEFS["CL"] * -1.0 * -1.0  # wloc = -rep.x points downwind
    assert output(out, "Chargement.txt").splitlines()[0] == "E1 UNIF GL FX %r FY 0.0 FZ 0.0" % fx


@pytest.mark.parametrize(
    "name, lines",
    [
        ("P12", ["P12 UNIF GL FX 0.1 FY -0.25 FZ 0.0", "P12 UNIF LO CX 0.5"]),
        ("CA07_001", ["CA07 UNIF GL FX 0.1 FY -0.25 FZ 0.0 CO 0.20"]),
        ("CA1", [" UNIF GL FX 0.1 FY -0.25 FZ 0.0 CO 0.20"]),
        ("ca07_001", ["ca07_001 UNIF GL FX 0.1 FY -0.25 FZ 0.0", "ca07_001 UNIF LO CX 0.5"]),
    ],
)
def test_load_lines(tmp_path, name, lines):
    # a vertical element: 0.5 rho U^2 b / 1000 = 1, fstat = (CX, -CZ, 0), mstat = 10 CM
    coefs = dict(COEFS, CX=0.1, CZ=0.25, CM=0.05)
    m = one_element(tmp_path / "data", (0, 0, 0), (0, 0, 3), b=10.0, name=name, coefs=coefs,
                    wind=PowerLawWind(uref=10.0, alpha=0.0, rho=2.0))
    out = run(m, tmp_path / "out")
    assert output(out, "Chargement.txt") == "".join(line + "\n" for line in lines)


def test_files_of_the_data_folder(tmp_path, data_model):
    out = run(data_model, tmp_path / "out", aero=True, couplage=True)
    lines = output(out, "Chargement.txt").splitlines()
    assert [line.split(" UNIF")[0] for line in lines] == ["P1", "P1", "P2", "P2", "CA07", "PY1", "PY1"]
    text = output(out, "Caracteristiques.csv").splitlines()
    assert text[0] == ";ELEMENT;XM;YM;ZM;L;U;Utrans;Ulong;Rho;B;ie;CX;CY;CM;DCX;DCY;DCZ"
    assert text[1] == "0;P1;0.0;10.0;10.0;20.0;30.0;30.0;0.0;1.225;12.0;0.0;1.0;0.1;0.05;0.2;4.0;0.8"
    assert [line.split(";")[:2] for line in text[1:]] == [["0", "P1"], ["1", "P2"], ["2", "CA07_001"], ["3", "PY1"]]
    assert output(out, "Forces_gen.csv").splitlines()[0] == \
        ";ELEMENT;MODE 1 FU;MODE 1 FV;MODE 1 FW;MODE 2 FU;MODE 2 FV;MODE 2 FW"
    dep = output(out, "Dep_mod.csv").splitlines()
    assert dep[0] == ";ELEMENT;MODE;Dlong;Dtrans;Rotation;DepLongi"
    assert [line.split(";")[:3] for line in dep[1:]] == [
        [str(k), name, str(mode)] for k, (name, mode) in enumerate(
            (n, i) for n in ["P1", "P2", "CA07_001", "PY1"] for i in (1, 2))]


def test_coefficients_read_natively_are_numpys(tmp_path):
    # an irregular table (abscissa not increasing in places) and a tilted wind, so that the
    # elements see many incidences: the table values are those of numpy.interp
    angles = [-180.0, -120.0, -130.0, -40.0, 0.0, 0.0, 35.0, 90.0, 80.0, 180.0]
    rows = [[a, 1 + 0.3 * math.sin(k), 0.1 * k, 0.01 * k, 0.02 * k, 0.5, 2.0 - 0.1 * k, 0.3]
            for k, a in enumerate(angles)]
    directions = [(math.cos(u) * math.cos(v), math.sin(u) * math.cos(v), math.sin(v))
                  for u in np.linspace(0, 2 * math.pi, 7) for v in (-1.2, -0.3, 0.4, 1.4)]
    elements = [["E%d" % k, 0, 0, 0, *(3 * c for c in d), "T", 1.0] for k, d in enumerate(directions)]
    wind = steady_wind(repvent=Repere().rotate(Point(0.3, 1.0, 0.2), -33.0))
    m = ModelStructure(wind, write_case(tmp_path, {"T": rows}, elements))
    result = table(run(m, tmp_path / "out"), "Caracteristiques.csv")
    assert len(set(result.ie.round(6))) > 15
    for e, (_, row) in zip(m.structure, result.iterrows()):
        assert [row[c] for c in ("CX", "CY", "CM", "DCX", "DCY", "DCZ")] == \
            [e.get(row.ie, c) for c in ("CX", "CZ", "CM", "DCX", "DCZ", "DCM")]


def test_elements_with_their_own_lookup(tmp_path):
    class Doubled(Element):
        def get(self, x, label, abs="ANGLE"):
            return 2 * Element.get(self, x, label, abs)

    m = one_element(tmp_path / "data", (0, 0, 0), (0, 8, 0))
    plain = output(run(m, tmp_path / "plain"), "Chargement.txt")
    e = m.structure[0]
    twin = Doubled(e.ptA, e.ptB, e.carac, e.b, e.name)
    twin.milieu = e.milieu
    m.structure = [twin]
    doubled = output(run(m, tmp_path / "doubled"), "Chargement.txt")
    assert [2 * float(v) for v in plain.split()[4:9:2]] == [float(v) for v in doubled.split()[4:9:2]]


class DoublingNumpy:
    """numpy, but with an interpolation that doubles its values."""

    def __getattr__(self, name):
        return getattr(np, name)

    @staticmethod
    def interp(*args, **kwargs):
        return 2 * np.interp(*args, **kwargs)


@pytest.mark.parametrize("missing", [False, True])
def test_coefficients_follow_the_modules_np(tmp_path, monkeypatch, missing):
    # Element.get interpolates through the module's name np, looked up at each call
    m = one_element(tmp_path / "data", (0, 0, 0), (0, 8, 0))
    plain = output(run(m, tmp_path / "plain"), "Chargement.txt")
    if missing:
        monkeypatch.delattr(vent, "np")
        with pytest.raises(NameError, match="'np'"):
            run(m, tmp_path / "without")
        assert m.structure[0].uloc is not None  # the frame came before the first lookup
        return
    monkeypatch.setattr(vent, "np", DoublingNumpy())
    doubled = output(run(m, tmp_path / "doubled"), "Chargement.txt")
    assert [2 * float(v) for v in plain.split()[4:9:2]] == [float(v) for v in doubled.split()[4:9:2]]


def test_wind_model_calls(tmp_path, data_model):
    wind = RecordingWind()
    data_model.mvent = wind
    run(data_model, tmp_path / "out")
    per_element = lambda n: [("repvent",), ("rho", n), ("U", n), ("U", n), ("U", n)]
    assert wind.calls == sum((per_element(n) for n in ["P1", "P2", "CA07_001", "PY1"]), [])


def test_filter(tmp_path, data_model):
    out = run(data_model, tmp_path / "out", filtre=lambda name: name.startswith("P"))
    assert [e.name for e in data_model.structure] == ["P1", "P2", "PY1"]
    assert table(out, "Caracteristiques.csv").ELEMENT.tolist() == ["P1", "P2", "PY1"]
    assert all(len(mode.fu) == 3 for mode in data_model.tabModes)


def test_filter_rejecting_everything(tmp_path, data_model):
    run(data_model, tmp_path / "first")  # the modes now hold coefficients
    out = run(data_model, tmp_path / "out", filtre=lambda name: False)
    assert data_model.structure == []
    assert output(out, "Chargement.txt") == ""
    assert output(out, "Caracteristiques.csv") == ";ELEMENT;XM;YM;ZM;L;U;Utrans;Ulong;Rho;B;ie;CX;CY;CM;DCX;DCY;DCZ\n"
    assert output(out, "Forces_gen.csv") == ";ELEMENT;MODE 1 FU;MODE 1 FV;MODE 1 FW;MODE 2 FU;MODE 2 FV;MODE 2 FW\n"
    assert output(out, "Dep_mod.csv") == ";ELEMENT;MODE;Dlong;Dtrans;Rotation;DepLongi\n"


def test_a_failing_filter_leaves_the_structure(tmp_path, data_model):
    before = data_model.structure

    def filtre(name):
        if name == "CA07_001":
            raise RuntimeError("no")
        return True

    with pytest.raises(RuntimeError, match="no"):
        run(data_model, tmp_path / "out", filtre=filtre)
    assert data_model.structure is before and len(before) == 4


def test_missing_output_folder_changes_nothing(tmp_path, data_model):
    before = list(data_model.structure)
    with pytest.raises(FileNotFoundError):
        data_model.calcCoeffMod(filtre=lambda name: False, path=str(tmp_path / "absent"))
    assert data_model.structure == before and all(e.uloc is None for e in before)
    assert all(mode.fgen == 0 and mode.fu == [] for mode in data_model.tabModes)
    assert not data_model.ains.any() and not data_model.pins.any()


def test_argument_errors_come_first(tmp_path, data_model):
    out = tmp_path / "out"
    out.mkdir()
    with pytest.raises(TypeError):
        data_model.calcCoeffMod(None, False, False, str(out), 1, 2)
    with pytest.raises(TypeError):
        data_model.calcCoeffMod(path=str(out), coupling=True)
    assert list(out.iterdir()) == []


def test_model_without_modes(tmp_path):
    m = one_element(tmp_path / "data", (0, 0, 0), (0, 8, 0))
    out = run(m, tmp_path / "out")
    assert len(output(out, "Chargement.txt").splitlines()) == 2
    assert output(out, "Forces_gen.csv") == ";ELEMENT\n0;E1\n"
    assert output(out, "Dep_mod.csv") == ";ELEMENT;MODE;Dlong;Dtrans;Rotation;DepLongi\n"


def test_missing_column_fails_in_the_lookup(tmp_path):
    rows = [r[:-1] for r in constant_type()]
    pathdon = write_case(tmp_path, {"T": []}, [["E1", 0, 0, 0, 0, 1, 0, "T", 1.0], ["E2", 0, 0, 0, 1, 1, 0, "T", 1.0]])
    with open(tmp_path / "CARACTYT", "w") as f:
        f.write("ANGLE;CX;CZ;CL;CM;DCX;DCZ\n" + "\n".join(";".join(map(str, r)) for r in rows) + "\n")
    m = ModelStructure(steady_wind(), pathdon)
    with pytest.raises(KeyError, match="DCM"):
        run(m, tmp_path / "out")
    assert m.structure[0].uloc is not None and m.structure[1].uloc is None
    assert list((tmp_path / "out").iterdir()) == []  # no half-written load lines
