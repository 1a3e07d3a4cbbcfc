"""Times of the wind study's model loading and modal coefficients on a synthetic structure.

A deck of a few hundred elements with stay cables, ten modes, written into a temporary data
folder; ModelStructure(...) and calcCoeffMod(...) are timed separately (median of several
runs). Prints one figure per line.
"""
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "tests", "support"))

from brantel.ventspectral.vent import ModelStructure  # noqa: E402
from windcase import write_case  # noqa: E402
from windmodel import PowerLawWind  # noqa: E402
from timing import median_seconds  # noqa: E402

ELEMENTS = 400
MODES = 10
RUNS = 7


def section(rows=37):
    angles = [-180 + 10 * k for k in range(rows)]
    return [[a, 1.0 + 0.3 * math.cos(math.radians(a)), 0.5 * math.sin(math.radians(a)), 0.02,
             0.1 * math.sin(math.radians(2 * a)), 0.1, 4.0 * math.cos(math.radians(a)), 0.6] for a in angles]


def structure():
    """A deck along Y made of DECK elements, with one stay cable from a mast per four deck elements."""
    rows, deck = [], 3 * ELEMENTS // 4
    step = 600.0 / deck
    for k in range(deck):
        rows.append(["D%d" % k, 0.0, k * step, 20.0, 0.0, (k + 1) * step, 20.0, "DECK", 25.0])
    for k in range(ELEMENTS - deck):
        rows.append(["CA%02d_%03d" % (k // 100, k), 0.0, 300.0, 120.0, 1.5, 4 * k * step, 20.0, "STAY", 0.15])
    return rows


def shapes(rows, mode):
    """Smooth shapes along the deck, varying with the mode number."""
    out = []
    for name, xa, ya, za, xb, yb, zb, _, _ in rows:
        values = []
        for y in (ya, yb):
            phase = mode * math.pi * y / 600.0
            values += [0.01 * math.sin(phase), 0.0, math.sin(phase)]
        for y in (ya, yb):
            phase = mode * math.pi * y / 600.0
            values += [0.0, 0.02 * math.cos(phase), 0.0]
        out.append([name] + values)
    return out


def median_time(call):
    return median_seconds(call, RUNS)


def main():
    with tempfile.TemporaryDirectory() as folder:
        rows = structure()
        pathdon = write_case(folder, {"DECK": section(), "STAY": section(3)}, rows,
                             modes=[shapes(rows, k + 1) for k in range(MODES)],
                             caracmode=[[0.2 * (k + 1), 5000.0, 0.005] for k in range(MODES)],
                             scanlan={"DECK": (["Vred", "H1", "H4", "A1", "A2", "A3", "P1"],
                                               [[v, -0.3 * v, 0.1, 0.05 * v, -0.02 * v, 0.1 * v, -0.1]
                                                for v in range(0, 21)])})
        wind = PowerLawWind()
        out = os.path.join(folder, "out")
        os.makedirs(out)
        devnull = open(os.devnull, "w")
        stdout, sys.stdout = sys.stdout, devnull  # the loader reports types without Scanlan data
        try:
            load = median_time(lambda: ModelStructure(wind, pathdon))
            model = ModelStructure(wind, pathdon)
        finally:
            sys.stdout = stdout
            devnull.close()
        print("elements: %d, modes: %d" % (len(model.structure), len(model.tabModes)))
        print("ModelStructure(...) median: %.2f ms" % (1000 * load))
        for aero, couplage in [(False, False), (True, True)]:
            t = median_time(lambda: ModelStructure.calcCoeffMod(model, aero=aero, couplage=couplage, path=out))
            print("calcCoeffMod(aero=%s, couplage=%s) median: %.2f ms" % (aero, couplage, 1000 * t))


if __name__ == "__main__":
    main()
