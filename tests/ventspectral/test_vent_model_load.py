import math
import os
import shutil

import pytest

from brantel.geometrie import Point, Repere
from brantel.ventspectral.vent import Element, Mode, ModelStructure
from windcase import TYPE_COLUMNS, constant_type, still, write_case, write_table
from windmodel import PowerLawWind, RecordingWind
from windstudy import DATA


def element_row(name, code, b=1.0, A=(0, 0, 0), B=(0, 1, 0)):
    return [name, *A, *B, code, b]


def test_data_folder(capsys):
    wind = RecordingWind()
    m = ModelStructure(wind, DATA, "CAS1")
    assert capsys.readouterr().out == "PAS DE COEFFICIENTS DE SCANLAN POUR LE TYPE 2\n"
    assert list(vars(m)) == ["tabTypes", "tabScan", "tabModes", "structure", "mvent", "ains", "pins"]
    assert m.mvent is wind and wind.calls == [("repvent",)] * 4  # one wind-frame read per element
    assert sorted(m.tabTypes) == ["2", "A"] and list(m.tabScan) == ["A"]
    # comment lines and end-of-line comments are skipped in the type tables
    assert list(m.tabTypes["A"].columns) == TYPE_COLUMNS and list(m.tabTypes["A"].CX) == [1.2, 0.8, 1.0, 0.9, 1.2]
    assert [e.name for e in m.structure] == ["P1", "P2", "CA07_001", "PY1"]
    p1, _, cable, _ = m.structure
    assert type(p1) is Element and p1.carac is m.tabTypes["A"] and p1.scanlan is m.tabScan["A"]
    assert cable.carac is m.tabTypes["2"] and cable.scanlan is None and cable.b == 0.1
    assert tuple(cable.ptA) == (0, 20, 30) and cable.milieugl == (0.0, 10.0, 20.0)
    # two mode files: the third row of CARACMODE is not used
    assert [type(mode) for mode in m.tabModes] == [Mode, Mode]
    assert [(mode.pul, mode.mas, mode.amo) for mode in m.tabModes] == [
        (0.8 * 2 * math.pi, 500.0, 0.01), (1.2 * 2 * math.pi, 400.0, 0.008)]
    assert m.tabModes[1].dept["P2"].ptB.z == -0.2
    assert m.ains.shape == m.pins.shape == (2, 2) and m.ains.dtype == float and not m.ains.any()


def test_midpoints_in_the_wind_frame():
    wind = PowerLawWind(repvent=Repere().rotate(Point(0, 0, 1), 90))  # wind along global Y
    m = ModelStructure(wind, DATA, "CAS1")
    p2 = m.structure[1]
    assert p2.milieugl == (0.0, 30.0, 10.5)
    assert p2.milieu == pytest.approx((30.0, 0.0, 10.5), abs=1e-14)


def test_type_file_names(tmp_path, capsys):
    types = {"": constant_type(), "1": constant_type(CX=1.0), "A": constant_type(CX=2.0),
             "1.csv": constant_type(CX=3.0)}
    pathdon = write_case(tmp_path, types, [element_row("E1", 1), element_row("E2", "A")])
    m = ModelStructure(PowerLawWind(), pathdon)
    assert sorted(m.tabTypes) == ["1", "1.csv", "A"]  # "CARACTY" alone is no type table
    assert [e.carac["CX"][0] for e in m.structure] == [1.0, 2.0]
    lines = capsys.readouterr().out.splitlines()
    listed = [n[7:] for n in os.listdir(tmp_path) if n.startswith("CARACTY") and len(n) > 7]
    assert lines == ["PAS DE COEFFICIENTS DE SCANLAN POUR LE TYPE " + code for code in listed]


def test_decimal_type_codes_are_not_found(tmp_path):
    pathdon = write_case(tmp_path, {"1": constant_type()}, [element_row("E1", 1), element_row("E2", "")])
    with pytest.raises(KeyError, match="'1.0'"):
        ModelStructure(PowerLawWind(), pathdon)


@pytest.mark.parametrize("files, count", [([], 0), (["MODE1", "MODE2", "MODE4"], 2), (["MODE2"], 0)])
def test_modes_run_to_the_first_missing_number(tmp_path, files, count):
    pathdon = write_case(tmp_path, {"A": constant_type()}, [element_row("E1", "A")],
                         caracmode=[[1.0 + k, 10.0, 0.01] for k in range(4)])
    for name in files:
        shutil.copy(DATA + "CAS1/MODE1", tmp_path / name)
    m = ModelStructure(PowerLawWind(), pathdon)
    assert len(m.tabModes) == count and m.ains.shape == (count, count) == m.pins.shape


def test_mode_file_without_its_modal_row(tmp_path):
    pathdon = write_case(tmp_path, {"A": constant_type()}, [element_row("E1", "A")],
                         modes=[[still("E1")], [still("E1")]], caracmode=[[1.0, 10.0, 0.01]])
    with pytest.raises(KeyError):
        ModelStructure(PowerLawWind(), pathdon)


def test_folder_without_trailing_separator(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    write_case(tmp_path / "TEST", {"1": constant_type()}, [element_row("E1", 1)])
    # the type table is read from TEST followed directly by its listed name
    with pytest.raises(FileNotFoundError, match="TESTCARACTY1"):
        ModelStructure(PowerLawWind(), "TEST")
    shutil.copy(tmp_path / "TEST" / "CARACTY1", tmp_path / "TESTCARACTY1")
    m = ModelStructure(PowerLawWind(), "TEST")  # the case files are read inside TEST
    assert [e.name for e in m.structure] == ["E1"]


def test_default_data_folder(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    write_case(tmp_path / "DONNEES", {"A": constant_type()}, [element_row("E1", "A")], modes=[[still("E1")]])
    m = ModelStructure(PowerLawWind())
    assert [e.name for e in m.structure] == ["E1"] and len(m.tabModes) == 1


@pytest.mark.parametrize(
    "remove, error",
    [("", FileNotFoundError), ("GEOMODE", FileNotFoundError), ("CARACMODE", FileNotFoundError)],
)
def test_missing_files(tmp_path, remove, error):
    pathdon = write_case(tmp_path / "data", {"A": constant_type()}, [element_row("E1", "A")])
    target = tmp_path / "data" / remove if remove else tmp_path / "data"
    shutil.rmtree(target) if target.is_dir() else target.unlink()
    with pytest.raises(error):
        ModelStructure(PowerLawWind(), pathdon)


def test_missing_geometry_column(tmp_path):
    pathdon = write_case(tmp_path, {"A": constant_type()}, [])
    write_table(tmp_path / "GEOMODE", ["EL", "XA", "YA", "ZA", "XB", "YB", "TY", "B"], [["E1", 0, 0, 0, 1, 1, "A", 1]])
    with pytest.raises(AttributeError, match="ZB"):
        ModelStructure(PowerLawWind(), pathdon)


def test_comment_lines_of_geomode_are_rows(tmp_path):
    pathdon = write_case(tmp_path, {"A": constant_type()}, [])
    with open(tmp_path / "GEOMODE", "w") as f:
        f.write("EL ; XA ; YA ; ZA ; XB ; YB ; ZB ; TY ; B\n#E0 ; 0 ; 0 ; 0 ; 1 ; 0 ; 0 ; A ; 1\n")
    assert [e.name for e in ModelStructure(PowerLawWind(), pathdon).structure] == ["#E0"]


def test_load_is_called_through_the_instance(tmp_path):
    seen = []

    class Recorded(ModelStructure):
        def load(self, pathdon, path):
            seen.append((pathdon, path))
            self.tabModes.append(Mode(1.0, 1.0))

    m = Recorded(PowerLawWind(), pathdon="somewhere/", path="case")
    assert seen == [("somewhere/", "case")] and m.ains.shape == (1, 1)


def test_a_second_load_adds(tmp_path):
    first = write_case(tmp_path / "one", {"A": constant_type(CX=1.0)}, [element_row("E1", "A")],
                       modes=[[still("E1")]])
    second = write_case(tmp_path / "two", {"A": constant_type(CX=2.0), "B": constant_type()},
                        [element_row("E2", "B")], modes=[[still("E2")], [still("E2")]])
    m = ModelStructure(PowerLawWind(), first)
    m.ains[0, 0] = 0.5
    e1 = m.structure[0]
    m.load(second, "")
    assert sorted(m.tabTypes) == ["A", "B"] and m.tabTypes["A"].CX[0] == 2.0
    assert e1.carac.CX[0] == 1.0  # elements keep the table they were built with
    assert [e.name for e in m.structure] == ["E1", "E2"] and len(m.tabModes) == 3
    # the aerodynamic matrices follow the modes, keeping what they held
    assert m.ains.shape == m.pins.shape == (3, 3)
    assert m.ains[0, 0] == 0.5 and m.ains.sum() == 0.5
