"""Fatigue damage over a wind climate: Etot's nested quadratures, native and through callbacks.

Prints the median time of Etot(T=100, ...) for the Dirlik and Holmes laws with the module's
own Detail (the whole nested integral runs in C++), on one thread and on all cores, then with Detail replaced by a plain
Python class computing the same S-N curve (every stress-range evaluation calls back into the
interpreter), and the number of S-N evaluations one Etot makes.
"""
import math
import os
import sys
import warnings

from brantel.acier import fatigue
from timing import median_seconds

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from fatigue_reference import Wohler  # noqa: E402 - the S-N curve as plain interpreter code

warnings.simplefilter("ignore")  # the climate integral warns, as scipy's quad does on it


def stress_psd(n):
    # Two resonant modes of a wind-excited structure (MPa²/Hz).
    def mode(f0, xi, level):
        return level / ((1 - (n / f0) ** 2) ** 2 + (2 * xi * n / f0) ** 2)

    return (mode(0.35, 0.01, 4.0) + mode(1.4, 0.015, 0.6)) * math.exp(-n / 3)


class PythonDetail(Wohler):
    """The same curve as fatigue.Detail(DSC=71), a plain Python class, counting its calls."""

    calls = 0

    def __init__(self):
        super().__init__(DSC=71)

    def wohler(self, DS):
        PythonDetail.calls += 1
        return super().wohler(DS)


def main():
    laws = {"Dirlik": fatigue.Dirlik(stress_psd), "Holmes": fatigue.Holmes(stress_psd, 5)}
    wind = fatigue.Ventm(6, 2)
    a = 0.05
    cores = os.cpu_count()
    for name, law in laws.items():
        # The inner integrals of each outer step run on the worker pool: one thread, then all.
        for threads in ("1", ""):
            os.environ["BRANTEL_THREADS"] = threads
            t = median_seconds(lambda: fatigue.Etot(100, a, law, fatigue.Detail(DSC=71), wind), 15)
            print(f"Etot {name:6s} native Detail, {threads or cores} thread(s): {t * 1e3:9.2f} ms")
        native = t
        PythonDetail.calls = 0
        damage = fatigue.Etot(100, a, law, PythonDetail(), wind)
        evaluations = PythonDetail.calls
        callback = median_seconds(lambda: fatigue.Etot(100, a, law, PythonDetail(), wind), 5)
        assert damage == fatigue.Etot(100, a, law, fatigue.Detail(DSC=71), wind)
        print(f"Etot {name:6s} native Detail   : {native * 1e3:9.2f} ms  (damage {damage:.6g})")
        print(f"Etot {name:6s} Python Detail   : {callback * 1e3:9.2f} ms  ({evaluations} wohler calls, "
              f"x{callback / native:.0f} slower)")


if __name__ == "__main__":
    main()
