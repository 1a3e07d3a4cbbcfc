"""calcReponse: the per-mode response against closed forms, the calls it makes of the wind
model, its log records and console lines."""
import logging
import math

import numpy as np
import pytest

from responsecase import COLUMNS, response_model
from windmodel import PowerLawWind


class Recording(PowerLawWind):
    """The test wind model, recording every call that calcReponse makes of it."""

    def __init__(self, **kwargs):
        self.asked, self.frequencies = [], set()
        super().__init__(**kwargs)

    def spectre(self, f, elem, i):
        self.asked.append(("spectre", elem.name, i))
        self.frequencies.add(f)
        return super().spectre(f, elem, i)

    def coherence(self, f, ek, el, i):
        self.asked.append(("coherence", ek.name, el.name, i))
        self.frequencies.add(f)
        return super().coherence(f, ek, el, i)

    def correlation(self, ek, el, i):
        self.asked.append(("correlation", ek.name, el.name, i))
        return super().correlation(ek, el, i)

    def coefspectre(self, elem):
        self.asked.append(("coefspectre", elem.name))
        return super().coefspectre(elem)


def expected_mode(model, i):
    """The mode's results, its sums taken over all ordered pairs of elements (the wind model
    is symmetric), which the pair loop gets from the pairs l <= k with weights 2 and 1."""
    mode, wind, elems = model.tabModes[i], model.mvent, model.structure
    f = mode.pul / (2 * math.pi)
    F = [mode.fu, mode.fv, mode.fw]
    n = min(len(elems), *map(len, F))
    dsp = sum(F[c][k] * F[c][l] * math.sqrt(wind.coherence(f, elems[k], elems[l], c)
                                            * wind.spectre(f, elems[k], c) * wind.spectre(f, elems[l], c))
              for c in range(3) for k in range(n) for l in range(n))
    var = sum(F[c][k] * F[c][l] * wind.correlation(elems[k], elems[l], c)
              * wind.coefspectre(elems[k])[1][c] * wind.coefspectre(elems[l])[1][c]
              for c in range(3) for k in range(n) for l in range(n))
    M = mode.mas * 1000
    puls = math.sqrt(mode.pul ** 2 + model.pins[i, i])
    amor = (mode.amo + model.ains[i, i]) * mode.pul / puls
    sdyn = math.sqrt(dsp / (8 * amor * M ** 2 * puls ** 3))
    sqst = math.sqrt(var) / (M * puls ** 2)
    a = math.sqrt(2 * math.log(600 * puls / (2 * math.pi)))
    fpic = a + 0.5772 / a
    return dict(dsp=dsp, sent=math.sqrt(var), sdyn=sdyn, sqst=sqst, fpic=fpic,
                row=[i + 1, M, mode.pul, puls, mode.amo, amor, sqst, sdyn, fpic,
                     mode.fgen / (puls ** 2 * M), fpic * math.hypot(sqst, sdyn)])


@pytest.mark.parametrize("elements", [1, 2, 3])
def test_results_follow_the_closed_forms(tmp_path, elements):
    model, out = response_model(tmp_path, elements=elements)
    model.pins[0, 0], model.ains[0, 0] = 3.0, 0.004
    model.pins[1, 1], model.ains[1, 1] = -0.5, -0.002
    model.ains[0, 1] = model.pins[1, 0] = 1e6  # coupling terms play no part
    model.calcReponse(out)
    table = np.loadtxt(out + "/Coefficients.csv", delimiter=";", skiprows=1, ndmin=2)
    for i, mode in enumerate(model.tabModes):
        want = expected_mode(model, i)
        for name in ("dsp", "sent", "sdyn", "sqst", "fpic"):
            assert getattr(mode, name) == pytest.approx(want[name], rel=1e-13), name
        assert list(table[i]) == pytest.approx(want["row"], rel=1e-13)


NAMES = ["E1", "E2"]


def asked_for(pairs):
    asked = [("spectre", name, c) for name in NAMES for c in range(3)]
    for k, l in pairs:
        ek, el = NAMES[k], NAMES[l]
        asked += [("coefspectre", ek), ("coefspectre", el), ("coherence", ek, el, 0)]
        asked += [("coherence", ek, el, c) for c in range(3)] + [("correlation", ek, el, c) for c in range(3)]
    return asked


@pytest.mark.parametrize("entries, pairs", [
    (2, [(0, 0), (1, 0), (1, 1)]),  # the pair (0, 1) is never formed
    (3, [(0, 0), (1, 0), (1, 1)]),  # lists longer than the structure: only their first entries
    (1, [(0, 0)]),                  # the shortest list ends the loops, the spectra are still asked
    (0, []),
])
def test_wind_model_is_asked_for_the_pairs_in_order(tmp_path, entries, pairs):
    wind = Recording()
    model, out = response_model(tmp_path, elements=2, modes=1, entries=entries, wind=wind)
    model.calcReponse(out)
    assert wind.asked == asked_for(pairs)
    assert wind.frequencies == {model.tabModes[0].pul / (2 * math.pi)}
    # the frequency keeps the type of the pulsation read from the modal table
    assert {type(f) for f in wind.frequencies} == {np.float64}


def test_empty_coefficient_lists_give_zero_response(tmp_path, caplog):
    caplog.set_level(logging.DEBUG)
    model, out = response_model(tmp_path, elements=2, entries=0)
    model.calcReponse(out)
    assert caplog.records == []
    for mode in model.tabModes:
        assert type(mode.dsp) is int and mode.dsp == 0
        assert (mode.sent, mode.sdyn, mode.sqst) == (0.0, 0.0, 0.0)
    with open(out + "/Coefficients.csv") as f:
        rows = [line.rstrip("\n").split(";") for line in f][1:]
    assert [float(row[COLUMNS.index("COEFF POND DYNA")]) for row in rows] == [0.0, 0.0]


class TextForms(PowerLawWind):
    """Numbers of other types than float: the records show them as the interpreter prints them."""

    def coherence(self, f, ek, el, i):
        return 1 if ek is el else super().coherence(f, ek, el, i)

    def spectre(self, f, elem, i):
        return np.float64(super().spectre(f, elem, i))


def test_log_records_and_console_lines(tmp_path, caplog, capsys):
    caplog.set_level(logging.DEBUG)
    wind = TextForms()
    model, out = response_model(tmp_path, elements=2, wind=wind)
    capsys.readouterr()
    model.calcReponse(out)

    expected, lines = [], []
    for i, mode in enumerate(model.tabModes):
        f = mode.pul / (2 * math.pi)
        lines.append("TRAITEMENT DU MODE %d - FREQ %s" % (i + 1, f))
        E = model.structure
        for k, l in [(0, 0), (1, 0), (1, 1)]:
            fields = [i, E[k].name, E[l].name, wind.coherence(f, E[k], E[l], 0),
                      wind.spectre(f, E[k], 0), wind.spectre(f, E[l], 0)]
            expected.append(";".join(map(str, fields)))
    assert [r.getMessage() for r in caplog.records] == expected
    assert expected[0].startswith("0;E1;E1;1;")
    assert {(r.levelname, r.name) for r in caplog.records} == {("DEBUG", "root")}
    # the place of the call, as logging.debug finds it
    assert {(r.pathname, r.funcName) for r in caplog.records} == {(__file__, "test_log_records_and_console_lines")}
    assert capsys.readouterr().out.splitlines() == lines
    assert lines == ["TRAITEMENT DU MODE 1 - FREQ 1.0", "TRAITEMENT DU MODE 2 - FREQ 0.5"]


def test_records_are_not_made_for_a_logger_above_debug(tmp_path, caplog):
    caplog.set_level(logging.INFO)
    model, out = response_model(tmp_path, elements=2)
    model.calcReponse(out)
    assert caplog.records == []
