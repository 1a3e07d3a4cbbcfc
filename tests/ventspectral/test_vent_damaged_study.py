"""Damaged study data and failing calls on a copy of the example study: a damaged table stops
the study when it is read, with the file, the row and the column; a failing call leaves the
output folder as it was."""
import os
import shutil

import pandas as pd
import pytest

from brantel.ventspectral.vent import Mode, ModelStructure
from windcase import damage_cell
from windmodel import PowerLawWind

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "examples", "DONNEES")


@pytest.fixture
def data(tmp_path):
    """A copy of the example study's data folder, to damage."""
    shutil.copytree(EXAMPLE, tmp_path / "DONNEES")
    return tmp_path / "DONNEES"


def pathdon(data):
    return str(data) + os.sep


def study(data, wind=None):
    return ModelStructure(wind or PowerLawWind(uref=26.0), pathdon(data), "PONT")


def folder_state(folder):
    return {name: (folder / name).read_bytes() for name in sorted(os.listdir(folder))}


@pytest.mark.parametrize(
    "file, row, column, value, problem",
    [
        ("CARACTYTAB", 2, "CX", "abc", "not a number: 'abc'"),  # a text among the numbers
        ("CARACTYTAB", 3, "DCM", "", "missing value"),  # an empty cell
        ("CARACTYPYL", 8, "DCX", None, "missing value"),  # a truncated last line
        ("CARACTYPYL", 1, "ANGLE", "1,5", "not a number: '1,5'"),
        ("SCANLANTYTAB", 2, "H1", "", "missing value"),
        ("SCANLANTYTAB", 3, "Vred", "x", "not a number: 'x'"),
        ("PONT/GEOMODE", 5, "XB", "", "missing value"),
        ("PONT/GEOMODE", 34, "B", None, "missing value"),
        ("PONT/GEOMODE", 2, "ZA", "4O.0", "not a number: '4O.0'"),
        ("PONT/CARACMODE", 2, "MASSE", "", "missing value"),
        ("PONT/CARACMODE", 8, "AMOR", None, "missing value"),
        ("PONT/MODE1", 3, "DXB", "nan", "missing value"),
        ("PONT/MODE6", 10, "RXB", None, "missing value"),
        ("PONT/MODE8", 1, "DZA", "0.1.2", "not a number: '0.1.2'"),
    ],
)
def test_a_damaged_table_stops_the_study_when_read(data, file, row, column, value, problem):
    damage_cell(data / file, row, column, value)
    with pytest.raises(ValueError) as failure:
        study(data)
    path = pathdon(data) + file.replace("/", os.sep)
    assert str(failure.value) == "%s: column '%s', data row %d: %s" % (path, column, row, problem)


def test_values_that_are_not_read_as_numbers_stay_allowed(data, capsys):
    # an extra column of text, an integer, infinite values, and a damaged modal row of no mode
    with open(data / "CARACTYPYL") as f:
        lines = f.read().splitlines()
    lines = [line if line.startswith("#") else line + (" ; NOTE" if "ANGLE" in line else " ; voir") for line in lines]
    with open(data / "CARACTYPYL", "w") as f:
        f.write("\n".join(lines) + "\n")
    damage_cell(data / "PONT" / "GEOMODE", 1, "XA", "0")
    damage_cell(data / "CARACTYTAB", 1, "DCX", "-inf")
    with open(data / "PONT" / "CARACMODE", "a") as f:
        f.write("2.5 ; ; 0.01\n")
    m = study(data)
    assert len(m.structure) == 34 and len(m.tabModes) == 8
    assert m.tabTypes["PYL"].NOTE[0] == "voir" and m.tabTypes["TAB"].DCX[0] == float("-inf")


def test_a_damaged_mode_shape_keeps_the_former_shapes(data):
    mode = Mode(1.0, 2.0)
    mode.loaddef(str(data / "PONT" / "MODE1"))
    before = mode.dept, mode.depr
    damage_cell(data / "PONT" / "MODE2", 4, "RZA", "")
    with pytest.raises(ValueError, match="MODE2: column 'RZA', data row 4: missing value"):
        mode.loaddef(str(data / "PONT" / "MODE2"))
    assert (mode.dept, mode.depr) == before


def test_a_table_changed_by_the_caller_fails_with_the_column_and_the_item(data, tmp_path):
    m = study(data)
    table = m.tabTypes["TAB"]  # the deck elements share this very table
    table["CZ"] = table["CZ"].astype(object)
    table.loc[3, "CZ"] = "abc"
    out = tmp_path / "out"
    out.mkdir()
    with pytest.raises(ValueError) as failure:
        m.calcCoeffMod(path=str(out))
    assert str(failure.value) == "could not convert string to float: 'abc' (column 'CZ', item 3)"
    assert isinstance(failure.value.__cause__, ValueError)  # numpy's own, chained
    assert os.listdir(out) == []


class FailingWind(PowerLawWind):
    """The example's wind model, failing at its `count`-th call of `member`."""

    def __init__(self, member, count, **kwargs):
        super().__init__(uref=26.0, **kwargs)
        self.member, self.left = member, count

    def _tick(self, member):
        if member == self.member:
            self.left -= 1
            if self.left == 0:
                raise RuntimeError("wind model down")

    def U(self, elem):
        self._tick("U")
        return super().U(elem)

    def spectre(self, f, elem, i):
        self._tick("spectre")
        return super().spectre(f, elem, i)


@pytest.fixture
def done(data, tmp_path):
    """The output folder of a complete run of the example study."""
    out = tmp_path / "SORTIES"
    out.mkdir()
    m = study(data)
    m.calcCoeffMod(aero=True, path=str(out))
    m.calcReponse(path=str(out))
    assert sorted(os.listdir(out)) == ["Caracteristiques.csv", "Chargement.txt", "Coefficients.csv",
                                       "Coefficients.txt", "Dep_mod.csv", "Forces_gen.csv"]
    return out


def drop_row(path, name):
    with open(path) as f:
        lines = [line for line in f if not line.startswith(name + " ")]
    with open(path, "w") as f:
        f.writelines(lines)


@pytest.mark.parametrize(
    "make, error, message",
    [
        (lambda data: study(data, FailingWind("U", 40)), RuntimeError, "wind model down"),  # in the element loop
        (lambda data: (drop_row(data / "PONT" / "MODE3", "P05"), study(data))[1], KeyError, "P05"),
        (lambda data: (damage_cell(data / "PONT" / "GEOMODE", 30, "ZB", "50.0"), study(data))[1], ValueError,
         "null vector"),
    ],
    ids=["wind model", "mode shape", "zero-length element"],
)
def test_a_failing_calc_coeff_mod_leaves_the_folder_as_it_was(data, done, make, error, message):
    before = folder_state(done)
    m = make(data)
    with pytest.raises(error, match=message):
        m.calcCoeffMod(path=str(done))
    assert folder_state(done) == before  # the former load lines included, and no temporary left


def test_a_failing_calc_reponse_leaves_the_folder_as_it_was(data, done):
    before = folder_state(done)
    m = study(data, FailingWind("spectre", 3 * 34 * 5 + 1))  # in the sixth mode
    m.calcCoeffMod(aero=True, path=str(done))
    with pytest.raises(RuntimeError, match="wind model down"):
        m.calcReponse(path=str(done))
    after = folder_state(done)
    assert after["Coefficients.csv"] == before["Coefficients.csv"] and sorted(after) == sorted(before)


def test_a_second_run_replaces_every_file(data, done):
    first = folder_state(done)
    m = study(data, PowerLawWind(uref=31.0))
    m.calcCoeffMod(aero=True, path=str(done))
    m.calcReponse(path=str(done))
    second = folder_state(done)
    assert sorted(second) == sorted(first)
    assert all(second[name] != first[name] for name in ["Chargement.txt", "Caracteristiques.csv", "Coefficients.csv"])
    assert len(pd.read_csv(done / "Coefficients.csv", sep=";")) == 8
    # the files are made as open() makes them (the umask decides their mode)
    (done / "plain").write_text("")
    assert {(done / name).stat().st_mode for name in second} == {(done / "plain").stat().st_mode}


@pytest.mark.parametrize("call", ["calcCoeffMod", "calcReponse"])
def test_a_missing_output_folder_names_the_file(data, tmp_path, call):
    m = study(data)
    missing = str(tmp_path / "nowhere")
    with pytest.raises(FileNotFoundError) as failure:
        getattr(m, call)(path=missing)
    first = "Chargement.txt" if call == "calcCoeffMod" else "Coefficients.csv"
    assert failure.value.filename == missing + os.sep + first
    assert str(failure.value) == "[Errno 2] No such file or directory: '%s'" % (missing + os.sep + first)
