"""Boundary-element solve of a tank section under a piston wavemaker: read, assemble, solve.

The section (10 m long, 2 m deep) has a piston wavemaker on its left side, a flat bottom, a wall
on its right side and a free surface with the linear condition for waves of 1.5 rad/s. For 1,000
and 4,000 elements it prints the median times of reading the segment file, of assembling the
influence matrices (the module's solver replaced by a stub that keeps them), of the solve alone
and of tankwave as a whole; then the assembly at 1,000 elements written in plain numpy, element
pair by element pair, and how many times faster the module's assembly is.
"""
import math
import os
import sys
import tempfile
import warnings

import numpy
from brantel.Slosh import tankwave as tw
from timing import median_seconds

warnings.simplefilter("ignore", PendingDeprecationWarning)  # numpy.matrix

LENGTH, DEPTH, OMEGA, G = 10.0, 2.0, 1.5, 9.81


def segment_file(folder, n):
    """The tank's four segments, with elements of about the same length, totalling n."""
    k0 = OMEGA**2 / G
    sides = [((0, 0), (LENGTH, 0), (0, 1, 0)), ((LENGTH, 0), (LENGTH, DEPTH), (0, 1, 0)),
             ((LENGTH, DEPTH), (0, DEPTH), (k0, 1, 0)), ((0, DEPTH), (0, 0), (0, 1, 0.1))]
    counts = [round(n * LENGTH / (2 * (LENGTH + DEPTH)))] * 2
    counts = [counts[0], (n - 2 * counts[0]) // 2, counts[1], n - 2 * counts[0] - (n - 2 * counts[0]) // 2]
    path = os.path.join(folder, f"tank{n}.txt")
    with open(path, "w") as f:
        for ((x1, y1), (x2, y2), (a, b, c)), e in zip(sides, counts):
            f.write(f"{x1} {y1} {x2} {y2} {a} {b} {c} {e} 1 0\n")
    return path


# The assembly as written, in plain numpy: the reference the native assembly is measured against.
def frame(X1, Y1, X2, Y2, Xc, Yc):
    """The element's length, the point's distance from its line and the element's ends along it."""
    Xm, Ym = (X1 + X2) / 2, (Y1 + Y2) / 2
    d = numpy.sqrt((X1 - X2) ** 2 + (Y1 - Y2) ** 2)
    xloc = -((Xc - Xm) * (X2 - X1) + (Yc - Ym) * (Y2 - Y1)) / d
    yloc = (-(Xc - Xm) * (Y2 - Y1) + (Yc - Ym) * (X2 - X1)) / d
    return d, yloc, xloc - d / 2, xloc + d / 2


def G_ij(X1, Y1, X2, Y2, Xc, Yc):
    d, yloc, x1, x2 = frame(X1, Y1, X2, Y2, Xc, Yc)
    if yloc != 0:
        return -1 / (4 * numpy.pi) * (x1 * numpy.log(x1**2 + yloc**2) - x2 * numpy.log(x2**2 + yloc**2)
                                       + 2 * yloc * (numpy.arctan(x1 / yloc) - numpy.arctan(x2 / yloc)) + 2 * d)
    return -1 / (4 * numpy.pi) * (x1 * numpy.log(x1**2 + yloc**2) - x2 * numpy.log(x2**2 + yloc**2) + 2 * d)


def H_ij(X1, Y1, X2, Y2, Xc, Yc):
    d, yloc, x1, x2 = frame(X1, Y1, X2, Y2, Xc, Yc)
    if yloc != 0:
        return 1 / (2 * numpy.pi) * (numpy.arctan(x1 / yloc) - numpy.arctan(x2 / yloc))
    return 0


def numpy_assembly(Elem, Perm):
    n = len(Elem)
    S = numpy.matrix(numpy.zeros((n, n)))
    D = numpy.matrix(numpy.zeros((n, n)))
    for i in range(n):
        for j in range(n):
            args = (Elem[j, 0], Elem[j, 1], Elem[j, 2], Elem[j, 3], Elem[i, 4], Elem[i, 5])
            S[i, j] = (Perm[j, 0] - Perm[j, 1]) * G_ij(*args)
            D[i, j] = (Perm[j, 0] - Perm[j, 1]) * H_ij(*args)
    return S, D + 0.5 * (numpy.diag(Perm[:, 0]) + numpy.diag(Perm[:, 1]))


def assembly(data):
    """tankwave with the module's solver replaced by a stub that keeps its arguments."""
    kept = []
    own = tw.eqsys
    tw.eqsys = lambda *args: kept.append(args)
    try:
        tw.tankwave(*data)
    finally:
        tw.eqsys = own
    return kept[0]


def main():
    with tempfile.TemporaryDirectory() as folder:
        assembled_1000 = None
        for n in (1000, 4000):
            path = segment_file(folder, n)
            runs = 5 if n == 1000 else 3
            data = tw.lecDonnees(path)
            print(f"tankwave read {n} elements: {median_seconds(lambda: tw.lecDonnees(path), runs) * 1e3:.2f} ms")
            t = median_seconds(lambda: assembly(data), runs)
            print(f"tankwave assemble {n} elements: {t * 1e3:.1f} ms")
            if n == 1000:
                assembled_1000 = t
            args = assembly(data)
            print(f"tankwave solve {n} elements: {median_seconds(lambda: tw.eqsys(*args), runs) * 1e3:.1f} ms")
            print(f"tankwave total {n} elements: {median_seconds(lambda: tw.tankwave(*data), runs):.3f} s")
        Elem, _, Perm = tw.lecDonnees(segment_file(folder, 1000))
        t = median_seconds(lambda: numpy_assembly(Elem, Perm), 1)
        print(f"numpy assembly 1000 elements: {t:.2f} s")
        print(f"assembly speed-up at 1000 elements: {t / assembled_1000:.0f}x")
        print(f"threads: {os.environ.get('BRANTEL_THREADS', os.cpu_count())}")


if __name__ == "__main__":
    sys.exit(main())
