"""calcReponse: the two result tables, the log file sigma.csv, and the failure cases."""
import contextlib
import errno
import logging
import math
import os
import shutil

import numpy as np
import pytest

import brantel.ventspectral.vent as vent
from responsecase import COLUMNS, response_model
from windmodel import PowerLawWind


@pytest.fixture(autouse=True)
def in_tmp(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)  # sigma.csv goes to the working directory


@contextlib.contextmanager
def bare_root_logger():
    """The root logger as a fresh interpreter has it (no handler, level WARNING); pytest's
    own handlers are put back afterwards and the handlers added meanwhile closed."""
    root = logging.getLogger()
    saved = root.handlers[:], root.level
    root.handlers[:] = []
    root.setLevel(logging.WARNING)
    try:
        yield root
    finally:
        for handler in root.handlers:
            handler.close()
        root.handlers[:] = saved[0]
        root.setLevel(saved[1])


def lines(path):
    with open(path) as f:
        return f.read().splitlines()


def test_both_tables_hold_one_row_per_mode_without_row_labels(tmp_path):
    model, out = response_model(tmp_path)
    model.calcReponse(out)
    model.calcReponse(out)  # files are replaced, not added to
    for name, sep in [("Coefficients.csv", ";"), ("Coefficients.txt", "\t")]:
        header, *rows = lines(os.path.join(out, name))
        assert header == sep.join(COLUMNS)
        assert len(rows) == len(model.tabModes)
        for i, (row, mode) in enumerate(zip(rows, model.tabModes)):
            cells = row.split(sep)
            assert cells[0] == str(i + 1)
            assert [float(c) for c in cells[1:]][:3] == [mode.mas * 1000, mode.pul, mode.pul]
            assert [float(c) for c in cells[6:9]] == [mode.sqst, mode.sdyn, mode.fpic]


def test_no_mode_writes_headers_only_and_prints_nothing(tmp_path, capsys, caplog):
    caplog.set_level(logging.DEBUG)
    model, out = response_model(tmp_path, modes=0)
    capsys.readouterr()
    model.calcReponse(out)
    assert capsys.readouterr().out == "" and caplog.records == []
    assert lines(os.path.join(out, "Coefficients.csv")) == [";".join(COLUMNS)]
    assert lines(os.path.join(out, "Coefficients.txt")) == ["\t".join(COLUMNS)]


def test_records_go_to_sigma_csv_in_the_working_directory(tmp_path):
    model, out = response_model(tmp_path, elements=2, modes=1)
    with bare_root_logger() as root:
        model.calcReponse(out)
        model.calcReponse(out)
        assert root.level == logging.DEBUG
    records = lines(tmp_path / "sigma.csv")
    assert len(records) == 2 * 3  # appended at the second call
    assert all(r.startswith("DEBUG:root:0;") for r in records)
    assert [r.split(";")[1:3] for r in records[:3]] == [["E1", "E1"], ["E2", "E1"], ["E2", "E2"]]


def test_a_host_logging_set_up_is_kept(tmp_path):
    model, out = response_model(tmp_path, modes=1)
    with bare_root_logger() as root:
        root.addHandler(logging.NullHandler())
        model.calcReponse(out)
        assert root.level == logging.WARNING
    assert not os.path.exists(tmp_path / "sigma.csv")


class FailingAtMode2(PowerLawWind):
    def correlation(self, ek, el, i):
        if ek.name == "E2" and self.failing:
            raise RuntimeError("wind model failure")
        return super().correlation(ek, el, i)

    def spectre(self, f, elem, i):
        self.failing = f < 1  # the second mode, 0.5 Hz
        return super().spectre(f, elem, i)


def test_a_wind_model_failure_propagates_and_writes_no_table(tmp_path, caplog):
    caplog.set_level(logging.DEBUG)
    model, out = response_model(tmp_path, wind=FailingAtMode2())
    with pytest.raises(RuntimeError, match="wind model failure"):
        model.calcReponse(out)
    first, second = model.tabModes
    assert first.fpic > 0 and not hasattr(second, "fpic")
    assert (second.dsp, second.sent) == (0, 0)
    assert os.listdir(out) == []
    assert [r.getMessage()[:2] for r in caplog.records] == ["0;"] * 3 + ["1;"] * 2  # until the failure


def test_empty_structure_with_modes_fails_after_the_console_line(tmp_path, capsys):
    model, out = response_model(tmp_path)
    model.structure = []
    capsys.readouterr()
    with pytest.raises(ValueError, match=r"^not enough values to unpack \(expected 3, got 0\)$"):
        model.calcReponse(out)
    assert capsys.readouterr().out == "TRAITEMENT DU MODE 1 - FREQ 1.0\n"
    assert os.listdir(out) == []


def test_missing_output_folder(tmp_path):
    model, _ = response_model(tmp_path)
    with pytest.raises(OSError):
        model.calcReponse(str(tmp_path / "missing"))
    assert all(mode.fpic > 0 for mode in model.tabModes)  # the modes are done before the tables


def test_a_table_that_cannot_be_put_in_place_leaves_the_next_ones_and_no_temporary(tmp_path, monkeypatch):
    """The tables replace their files once both are written; should the second's folder refuse
    the replacement and writing it in place fail too, the first is the new one, the second keeps
    its content, the error names it, and no temporary stays behind."""
    model, out = response_model(tmp_path)
    model.calcReponse(out)
    for name in ("Coefficients.csv", "Coefficients.txt"):
        with open(os.path.join(out, name), "w") as f:
            f.write("previous")
    replace = os.replace

    def refusing(source, destination):
        if destination.endswith(".txt"):
            raise OSError(errno.EBUSY, os.strerror(errno.EBUSY), source, None, destination)
        replace(source, destination)

    def full(source, destination):
        raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC), destination)
    monkeypatch.setattr(os, "replace", refusing)
    monkeypatch.setattr(shutil, "copyfile", full)
    with pytest.raises(OSError, match="No space left on device") as raised:
        model.calcReponse(out)
    assert raised.value.filename == os.path.join(out, "Coefficients.txt")
    assert sorted(os.listdir(out)) == ["Coefficients.csv", "Coefficients.txt"]
    assert lines(os.path.join(out, "Coefficients.csv"))[0] == ";".join(COLUMNS)
    assert lines(os.path.join(out, "Coefficients.txt")) == ["previous"]


class Anticorrelated(PowerLawWind):
    def correlation(self, ek, el, i):
        return -1.0


def nan_results(mode):
    return {name for name in ("dsp", "sent", "sdyn", "sqst", "fpic") if math.isnan(getattr(mode, name))}


@pytest.mark.parametrize("change, nans", [
    # the aerodynamic stiffness turns the squared pulsation negative: no real pulsation
    (lambda m: m.pins.__setitem__((0, 0), -100.0), {"sdyn", "sqst", "fpic"}),
    # a negative variance of the quasi-static force
    (lambda m: setattr(m, "mvent", Anticorrelated()), {"sent", "sqst"}),
    # a peak-factor argument 600·puls/(2π) below 1 (a period above 600 s)
    (lambda m: setattr(m.tabModes[0], "pul", 0.005), {"fpic"}),
    # a negative total damping
    (lambda m: m.ains.__setitem__((0, 0), -1.0), {"sdyn"}),
])
def test_results_without_a_real_value_are_nan(tmp_path, change, nans):
    model, out = response_model(tmp_path, modes=1)
    change(model)
    model.calcReponse(out)
    mode = model.tabModes[0]
    assert nan_results(mode) == nans
    assert all(type(getattr(mode, name)) is float for name in ("sent", "sdyn", "sqst", "fpic"))
    row = np.genfromtxt(os.path.join(out, "Coefficients.csv"), delimiter=";", skip_header=1)
    assert np.isnan(row[COLUMNS.index("COEFF POND DYNA")]) == bool(nans & {"sqst", "sdyn", "fpic"})


def test_a_zero_pulsation_fails_at_the_peak_factor_logarithm(tmp_path):
    # the divisions by the aerodynamic pulsation before it are numpy's and do not raise
    model, out = response_model(tmp_path, modes=1)
    model.tabModes[0].pul = 0.0
    with pytest.raises(ValueError, match="^math domain error$"):
        model.calcReponse(out)
    mode = model.tabModes[0]
    assert math.isnan(mode.sdyn) and mode.sqst == math.inf and not hasattr(mode, "fpic")
    assert os.listdir(out) == []


def test_a_zero_mass_gives_infinite_deviations(tmp_path):
    model, out = response_model(tmp_path, modes=1)
    model.tabModes[0].mas = 0
    model.calcReponse(out)
    mode = model.tabModes[0]
    assert (mode.sdyn, mode.sqst) == (math.inf, math.inf) and math.isfinite(mode.fpic)
    row = np.genfromtxt(os.path.join(out, "Coefficients.csv"), delimiter=";", skip_header=1)
    assert row[COLUMNS.index("COEFF DEPL STAT")] == math.inf  # fgen 50 over a zero mass
    assert row[COLUMNS.index("COEFF POND DYNA")] == math.inf


def test_logging_is_the_module_global(tmp_path, monkeypatch):
    model, out = response_model(tmp_path, modes=1)
    monkeypatch.delattr(vent, "logging")
    with pytest.raises(NameError, match="^name 'logging' is not defined$"):
        model.calcReponse(out)
