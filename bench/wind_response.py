"""Overhead of calcReponse over the wind model it calls.

A synthetic structure of a few hundred elements (a deck and a mast) with ten modes, whose
force coefficient lists are filled directly. calcReponse is timed against the very calls it
makes of the wind model (spectra per element, then per element pair the two standard
deviations, four coherences and three correlations), made in a plain Python loop in the same
process. calcReponse is timed twice: with the root logger configured at INFO by the host (the
pair records are not formatted), and with its own "sigma.csv" log at DEBUG (one record per
pair written by the logging module). Prints one figure per line (median of several runs).
"""
import logging
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "support"))

from brantel.ventspectral.vent import ModelStructure  # noqa: E402
from timing import median_seconds  # noqa: E402
from windcase import constant_type, still, write_case  # noqa: E402
from windmodel import PowerLawWind  # noqa: E402

DECK, MAST = 160, 40
MODES = 10
RUNS = 3


def geometry():
    rows = [["D%d" % k, 0.0, 5.0 * k, 30.0, 0.0, 5.0 * (k + 1), 30.0, "T", 20.0] for k in range(DECK)]
    rows += [["M%d" % k, -15.0, 400.0, 3.0 * k, -15.0, 400.0, 3.0 * (k + 1), "T", 4.0] for k in range(MAST)]
    return rows


def fill_coefficients(model):
    """Smooth coefficient lists, different for every mode, as calcCoeffMod would leave them."""
    n = len(model.structure)
    for i, mode in enumerate(model.tabModes, start=1):
        mode.fu = [100.0 * math.sin(i * math.pi * (k + 0.5) / n) for k in range(n)]
        mode.fv = [10.0 * math.cos(i * math.pi * (k + 0.5) / n) for k in range(n)]
        mode.fw = [300.0 * math.sin(2 * i * math.pi * (k + 0.5) / n) for k in range(n)]
        mode.fgen = 1000.0 * i


def wind_calls_alone(model):
    """The calls calcReponse makes of the wind model, in a plain loop."""
    mvent = model.mvent
    spectre, coherence, correlation = mvent.spectre, mvent.coherence, mvent.correlation
    structure = model.structure
    for mode in model.tabModes:
        f = mode.pul / (2 * math.pi)
        for elem in structure:
            for c in range(3):
                spectre(f, elem, c)
        for k, elemk in enumerate(structure):
            for eleml in structure[:k + 1]:
                mvent.coefspectre(elemk)[1]
                mvent.coefspectre(eleml)[1]
                coherence(f, elemk, eleml, 0)
                for c in range(3):
                    coherence(f, elemk, eleml, c)
                for c in range(3):
                    correlation(elemk, eleml, c)


def quietly(call):
    stdout, sys.stdout = sys.stdout, open(os.devnull, "w")
    try:
        return call()
    finally:
        sys.stdout.close()
        sys.stdout = stdout


def with_root_handler(handler, level, call):
    root = logging.getLogger()
    saved = root.handlers[:], root.level
    root.handlers[:] = [handler] if handler else []
    root.setLevel(level)
    try:
        return call()
    finally:
        for h in root.handlers:
            h.close()
        root.handlers[:] = saved[0]
        root.setLevel(saved[1])


def main():
    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)  # calcReponse logs into sigma.csv in the working directory
        rows = geometry()
        names = [row[0] for row in rows]
        pathdon = write_case(os.path.join(folder, "data"), {"T": constant_type()}, rows,
                             modes=[[still(name) for name in names] for _ in range(MODES)],
                             caracmode=[[0.3 * (k + 1), 2000.0, 0.01] for k in range(MODES)])
        model = ModelStructure(PowerLawWind(), pathdon)
        fill_coefficients(model)
        out = os.path.join(folder, "out")
        os.makedirs(out)
        pairs = MODES * len(names) * (len(names) + 1) // 2

        alone = median_seconds(lambda: wind_calls_alone(model), RUNS)
        quiet = with_root_handler(logging.NullHandler(), logging.INFO,
                                  lambda: median_seconds(lambda: quietly(lambda: model.calcReponse(out)), RUNS))
        logged = with_root_handler(None, logging.WARNING,
                                   lambda: median_seconds(lambda: quietly(lambda: model.calcReponse(out)), RUNS))
        print("elements: %d, modes: %d, pairs: %d" % (len(names), MODES, pairs))
        print("wind-model calls alone median: %.3f s" % alone)
        print("calcReponse, records off median: %.3f s (ratio %.3f)" % (quiet, quiet / alone))
        print("calcReponse, sigma.csv at DEBUG median: %.3f s (ratio %.3f)" % (logged, logged / alone))
        os.chdir(HERE)


if __name__ == "__main__":
    main()
