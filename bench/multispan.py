"""Prestressed continuous beam: a five-span girder through the whole design sequence, each phase
timed against a plain pandas/numpy transcription of the same steps (row by row), and calcP1,
calcfuseau and calcP2 also against a whole-column numpy version (which runs those phases only),
checked to print the module's reports and to write its zone columns (to within the last bit).

    bench/multispan.py [--rows N]     N intervals of the grid (default 4000: 0.05 m, 4,001 rows)

The row-by-row transcription takes minutes above 10,001 rows: it is left out there.
"""
import argparse
import contextlib
import io
import os
import pathlib
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

import brantel.prec.multispan as ms  # noqa: E402
from timing import median_seconds  # noqa: E402

# The example's load model: dead load and traffic patterns through the three-moment equation.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "examples"))
from beam_prestress import envelope  # noqa: E402

SPANS = [32.0, 45.0, 46.0, 45.0, 32.0]
STEP = 0.05
SMIN, SMAX = -1.0, 18.0


def tables():
    xs = np.concatenate([[0.0], np.cumsum(SPANS)])
    x = np.round(np.arange(0.0, xs[-1] + STEP / 2, STEP), 9)
    Mmin, Mmax = envelope(x, SPANS)
    Moments = pd.DataFrame({"XX": x, "Mmin": Mmin, "Mmax": Mmax, "F": 60.0})
    pier = (xs > 0) & (xs < xs[-1])
    Carac = pd.DataFrame({"XX": xs, "APPUI": 1, "B": np.where(pier, 8.6, 6.8), "I": np.where(pier, 13.5, 6.9),
                          "v": np.where(pier, 1.38, 1.08), "v'": np.where(pier, 2.12, 1.72),
                          "h": np.where(pier, 3.5, 2.8), "d": 0.22, "d'": 0.2})
    return Moments, Carac


# --- the plain transcription: row loops over the tables, windows selected afresh ------------
def window(M, a, b):
    return M[(M.XX <= b) & (M.XX >= a)]


def py_intT(X, Y, x1, x2):
    xi, yi = [], []
    for x, y in zip(X, Y):
        if min(x1, x2) <= x <= max(x1, x2):
            xi.append(x)
            yi.append(y * (x - x1) / (x2 - x1))
    return np.trapezoid(yi, xi)


def py_weighted(kind):
    def f(X, Y, x1, x2):
        xi, yi = [], []
        for x, y in zip(X, Y):
            if min(x1, x2) <= x <= max(x1, x2):
                a, b = (x2 - x) / (x2 - x1), (x - x1) / (x2 - x1)
                xi.append(x)
                yi.append({"A": y * a**2, "B": y * a * b, "C": y * b**2}[kind])
        return np.trapezoid(yi, xi)
    return f


py_intA, py_intB, py_intC = py_weighted("A"), py_weighted("B"), py_weighted("C")


def py_J(X, Y, x1, x2, x3):
    return py_intT(X, Y, x1, x2) + py_intT(X, Y, x3, x2)


def py_intcarac(M, C):
    for name in ["B", "I", "v", "v'", "h", "d", "d'"]:
        M[name] = np.interp(M["XX"], C["XX"], C[name])


def py_calcP1(M, smin, smax):
    F1, Fmax, dsig = 0, float("inf"), 0
    for _, r in M.iterrows():
        i = (r.I / r.B) ** 0.5
        k = r.v * r["v'"] / (i**2 * (r.v + r["v'"]))
        F1 = max(F1, k * ((r.Mmax - r.Mmin) + smin * r.B * i**2 * (1 / r.v + 1 / r["v'"])))
        Fmax = min(Fmax, k * (-r.Mmax + r.Mmin + smax * r.B * i**2 * (1 / r.v + 1 / r["v'"])))
        dsig = max(dsig, (r.Mmax - r.Mmin) * max(r.v, r["v'"]) / (i**2 * r.B))
    print(F1, Fmax, dsig)


def py_calcfuseau(M, C, smin, smax):
    cols = {"cmin": [], "cmax": [], "e1": [], "e2": []}
    for _, r in M.iterrows():
        i2 = ((r.I / r.B) ** 0.5) ** 2
        cmin = -i2 * max((smin * r.B / r.F - 1) / r.v, (1 - smax * r.B / r.F) / r["v'"])
        cmax = i2 * min((1 - smin * r.B / r.F) / r["v'"], (smax * r.B / r.F - 1) / r.v)
        for key, val in zip(cols, (cmin, cmax, -cmin - r.Mmin / r.F, cmax - r.Mmax / r.F)):
            cols[key].append(val)
    for key, val in cols.items():
        M[key] = val
    M["e1avt"], M["e2avt"] = M["e1"].copy(), M["e2"].copy()


def py_calcP2(M, C):
    F2 = 0
    for k in C.index[2:]:
        x1, x2, x3 = C.loc[k - 2, "XX"], C.loc[k - 1, "XX"], C.loc[k, "XX"]
        for etiq, sign in (("min", -1), ("max", 1)):
            ratio = sign * py_J(M.XX, M["M" + etiq] / M.I, x1, x2, x3) / py_J(M.XX, M["c" + etiq] / M.I, x1, x2, x3)
            F2 = max(F2, ratio)
        print(py_J(M.XX, M.e1 * M.F, x1, x2, x3), py_J(M.XX, M.e2 * M.F, x1, x2, x3))
    print(F2)


def py_calcP3(M, C):
    F3, xi, Ki, N = 0, 0, 0, len(C)
    for k in C.index:
        xj, Kj = xi, Ki
        xi = C.loc[k, "XX"]
        Ki = C.loc[k, "v"] - C.loc[k, "d"] + np.interp(xi, M.XX, M.cmin)
        if k == 0:
            continue
        W = window(M, xj, xi)
        MMi = max(W.Mmax)
        row = W[W.Mmax == MMi].reset_index().loc[0]
        xMM, Ki2 = row.XX, row["v'"] - row["d'"] + row.cmax
        Mmi = min(window(M, xj, xi - (xi - xj) / 2).Mmin)
        Mmj = min(window(M, xj + (xi - xj) / 2, xi).Mmin)
        if k == 1:
            w = (xMM - xj) / (xi - xj)
            F3t = abs((MMi - w * Mmj) / (Ki2 + w * Ki))
        elif k == N - 1:
            w = (xi - xMM) / (xi - xj)
            F3t = abs((MMi - w * Mmi) / (Ki2 + w * Kj))
        else:
            F3t = abs((MMi - 0.5 * (Mmi + Mmj)) / (Ki2 + 0.5 * (Kj + Ki)))
        F3 = max(F3, F3t)
    print(F3)


def py_ecretage(M, C, dap=0.025, dtrav=0.025):
    N, xj = len(C), 0
    M["e1mod"], M["e2mod"] = M["e1"], M["e2"]

    def clip(T, bound, col, src, op):
        T = T.copy()
        T["val"] = bound
        for idx, val in getattr(T[[src, "val"]], op)(axis=1).items():
            M.loc[idx, col] = val

    for k in C.index:
        xi = C.loc[k, "XX"]
        T = window(M, xj, xi)
        val1 = min(T.e2)
        val2 = max(window(M, xj, xi - (xi - xj) / 2).e1)
        val3 = max(window(M, xj + (xi - xj) / 2, xi).e1)
        val = (min(val1, val2, val3) if 1 < k < N - 1 else val1) - dtrav
        clip(T, val, "e1mod", "e1", "max")
        if k == 1:
            clip(window(M, xj, xi - (xi - xj) / 2), dap, "e2mod", "e2", "min")
        if k == N - 1:
            clip(window(M, xj + (xi - xj) / 2, xi), dap, "e2mod", "e2", "min")
        if k > 1:
            T = window(M, xj - 0.5, xi - (xi - xj) / 2)
            clip(T, max(T.e1) + dap, "e2mod", "e2", "min")
        if k < N - 1:
            T = window(M, xj + (xi - xj) / 2, xi + 0.5)
            clip(T, max(T.e1) + dap, "e2mod", "e2", "min")
        xj = xi
    M["e1"], M["e2"] = M["e1mod"], M["e2mod"]


def py_calcConcord(M, C, b0=0, bn=0, offset=0):
    N = len(C)
    A, B = np.zeros((N - 2, N - 2)), np.zeros((N - 2, 1))
    Y, Z = M.F * (M.e2 - M.e1) / M.I, M.F * M.e2 / M.I
    for k in C.index[1:]:
        x1, x2, i = C.loc[k - 1, "XX"], C.loc[k, "XX"], k - 1
        if k < N - 1:
            A[i, i] = py_intC(M.XX, Y, x1, x2)
            B[i] = py_intT(M.XX, Z, x1, x2)
            if k > 1:
                A[i, i - 1] = py_intB(M.XX, Y, x1, x2)
                A[i - 1, i - 1] += py_intA(M.XX, Y, x1, x2)
                A[i - 1, i] = py_intB(M.XX, Y, x1, x2)
                B[i - 1] += py_intT(M.XX, Z, x2, x1)
            else:
                B[i] -= py_intB(M.XX, Y, x1, x2) * b0
        if k == N - 1:
            A[i - 1, i - 1] += py_intA(M.XX, Y, x1, x2)
            B[i - 1] -= py_intB(M.XX, Y, x1, x2) * bn
            B[i - 1] += py_intT(M.XX, Z, x2, x1)
    C["Beta"] = [b0] + [v for row in np.linalg.solve(A, B).tolist() for v in row] + [bn]
    M["Beta"] = np.interp(M.XX, C.XX, C.Beta)
    M["Concordant"] = M.e1 * M.Beta + (1 - M.Beta) * M.e2
    for k in C.index[2:]:
        print(py_J(M.XX, M.Concordant * M.F / M.I, *C.XX[k - 2:k + 1]))
    C["Decal"] = [0] + [np.interp(C.loc[k, "XX"], M.XX, M.v - M.d - M.Concordant - offset)
                        for k in C.index[1:-1]] + [0]
    M["Decal"] = np.interp(M.XX, C.XX, C.Decal)
    M["Cable"] = M.Concordant + M.Decal - M.v
    print(C[["XX", "Beta", "Decal"]])
    M.to_csv("sortie.csv", sep=";")


# --- the whole-column numpy version: each formula once over whole arrays ----------------------
def pw(x, e):
    """x ** e element by element through the C library's pow, as the table's float scalars
    compute it (an array ** 0.5 or ** 2 would take sqrt or the product instead)."""
    return np.power(x, np.full(x.shape, e))


def arrays(M, *names):
    return [M[name].to_numpy(float) for name in names]


def f83(x):
    return "{:8.3f}".format(x)


def np_calcP1(M, smin, smax):
    print("")
    print("Condition d'ouverture du fuseau :")
    I, B, v, vp, Mmin, Mmax = arrays(M, "I", "B", "v", "v'", "Mmin", "Mmax")
    i2 = pw(pw(I / B, 0.5), 2.0)
    k = v * vp / (i2 * (v + vp))
    F1 = max(0, (k * ((Mmax - Mmin) + smin * B * i2 * (1 / v + 1 / vp))).max(initial=0))
    Fmax = min(float("inf"), (k * (-Mmax + Mmin + smax * B * i2 * (1 / v + 1 / vp))).min(initial=float("inf")))
    dsig = max(0, ((Mmax - Mmin) * np.maximum(v, vp) / (i2 * B)).max(initial=0))
    print("")
    print("   F1min = " + f83(F1) + " MN")
    print("   F1max = " + f83(Fmax) + " MN")
    if F1 > Fmax:
        print("   Attention, coffrage insuffisant")
    print("Coffrage suffisant pour variation de moment ?")
    print("   Dsig min        = " + f83(dsig) + " MPa")
    print("   Sigmax - Sigmin = " + f83(smax - smin) + " MPa")
    print("   Attention, coffrage insuffisant" if dsig > smax - smin else "   -> Ok !")


def np_calcfuseau(M, C, smin, smax):
    I, B, F, v, vp, Mmin, Mmax = arrays(M, "I", "B", "F", "v", "v'", "Mmin", "Mmax")
    i2 = pw(pw(I / B, 0.5), 2.0)
    cmin = -i2 * np.maximum((smin * B / F - 1) / v, (1 - smax * B / F) / vp)
    cmax = i2 * np.minimum((1 - smin * B / F) / vp, (smax * B / F - 1) / v)
    M["cmin"], M["cmax"], M["e1"], M["e2"] = cmin, cmax, -cmin - Mmin / F, cmax - Mmax / F
    M["e1avt"], M["e2avt"] = M["e1"].copy(), M["e2"].copy()


def np_intT(X, Y, x1, x2):
    inside = (X >= min(x1, x2)) & (X <= max(x1, x2))
    x = X[inside]
    return np.trapezoid(Y[inside] * (x - x1) / (x2 - x1), x)


def np_J(X, Y, x1, x2, x3):
    return np_intT(X, Y, x1, x2) + np_intT(X, Y, x3, x2)


def np_calcP2(M, C):
    print("")
    print("Condition de concordance (sur fuseau non tronqué):")
    XX, Mmin, Mmax, I, cmin, cmax, e1, e2, F = arrays(M, "XX", "Mmin", "Mmax", "I", "cmin", "cmax", "e1", "e2", "F")
    ratios = {"min": (Mmin / I, cmin / I), "max": (Mmax / I, cmax / I)}
    e1F, e2F = e1 * F, e2 * F
    xs = C["XX"].to_numpy(float)
    F2 = 0
    for k in range(2, len(xs)):
        span = (xs[k - 2], xs[k - 1], xs[k])
        for etiq, sign in (("min", -1), ("max", 1)):
            M_I, c_I = ratios[etiq]
            ratio = sign * (np_J(XX, M_I, *span) / np_J(XX, c_I, *span))
            print(f"   Travee {k}  - F2 ({etiq}) = " + f83(ratio))
            F2 = max(F2, ratio)
        print(f"   Travee {k}  - J(e1)= " + f83(np_J(XX, e1F, *span)) + " J(e2)= " + f83(np_J(XX, e2F, *span)))
    print("")
    print("   F2    = " + f83(F2) + " MN")


PHASES = [
    ("intcarac", lambda m, M, C: m.intcarac(M, C)),
    ("calcP1", lambda m, M, C: m.calcP1(M, SMIN, SMAX)),
    ("calcfuseau", lambda m, M, C: m.calcfuseau(M, C, SMIN, SMAX)),
    ("calcP2", lambda m, M, C: m.calcP2(M, C)),
    ("calcP3", lambda m, M, C: m.calcP3(M, C)),
    ("ecretage", lambda m, M, C: m.ecretage(M, C)),
    ("calcConcord", lambda m, M, C: m.calcConcord(M, C)),
]


class Transcription:
    intcarac, calcP1, calcfuseau, calcP2 = py_intcarac, py_calcP1, py_calcfuseau, py_calcP2
    calcP3, ecretage, calcConcord = py_calcP3, py_ecretage, py_calcConcord


class WholeColumns:
    """Its three phases, and intcarac before them (numpy.interp over whole columns in the
    transcription already). The later phases have no whole-column version: run row by row they
    would take minutes at 40,001 rows and time nothing of this version."""
    intcarac, calcP1, calcfuseau, calcP2 = py_intcarac, np_calcP1, np_calcfuseau, np_calcP2


COLUMN_PHASES = ["calcP1", "calcfuseau", "calcP2"]
WHOLE_COLUMN_PHASES = PHASES[:4]
TRANSCRIBED_ROWS = 10001
ZONE = ["cmin", "cmax", "e1", "e2", "e1avt", "e2avt"]


def check_whole_columns():
    """The whole-column version prints the module's reports and writes its columns. numpy's
    whole-array ** 0.5 and ** 2 take sqrt and the product where the module, as the table's float
    scalars do, takes the C library's pow: the last bit may differ in some rows."""
    reports, zones = [], []
    for module in (ms, WholeColumns):
        M, C = tables()
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            for name, phase in WHOLE_COLUMN_PHASES:
                phase(module, M, C)
        reports.append(out.getvalue())
        zones.append(M[ZONE].to_numpy())
    assert reports[0] == reports[1], (reports[0], reports[1])
    np.testing.assert_allclose(zones[1], zones[0], rtol=1e-13, atol=1e-13)
    return reports[0]


@contextlib.contextmanager
def no_file_write():
    """calcConcord ends with pandas' to_csv of the whole table, the same call on both sides:
    timed on its own, left out of the phase times."""
    write = pd.DataFrame.to_csv
    pd.DataFrame.to_csv = lambda *args, **kwargs: None
    try:
        yield
    finally:
        pd.DataFrame.to_csv = write


def run(module, runs, repeat=1, phases=PHASES):
    """Median seconds of each phase, every run on fresh tables; each phase timed as the median of
    `repeat` calls in a row (each phase gives the same result when called again)."""
    times = {name: [] for name, _ in phases}
    with no_file_write():
        for _ in range(runs):
            M, C = tables()
            for name, phase in phases:
                times[name].append(median_seconds(lambda: phase(module, M, C), repeat))
    return {name: float(np.median(t)) for name, t in times.items()}


def main():
    global STEP
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=4000, help="intervals of the grid (rows - 1)")
    STEP = sum(SPANS) / parser.parse_args().rows
    os.chdir(tempfile.mkdtemp())
    rows = len(tables()[0])
    report = check_whole_columns()
    with contextlib.redirect_stdout(io.StringIO()):
        native = run(ms, 7, 5)
        columns = run(WholeColumns, 7, 5, WHOLE_COLUMN_PHASES)
        plain = run(Transcription, 1) if rows <= TRANSCRIBED_ROWS else None
        M, C = tables()
        for _, phase in PHASES:
            phase(ms, M, C)
        drawing = median_seconds(lambda: ms.dessin(M), 3)
    print(f"rows: {rows} ({len(SPANS)} spans, step {STEP:g} m)")
    for name, _ in PHASES:
        against = []
        if plain:
            against.append(f"transcription {plain[name] * 1e3:.1f} ms, x{plain[name] / native[name]:.0f}")
        if name in COLUMN_PHASES:
            against.append(f"whole columns {columns[name] * 1e3:.3f} ms, x{columns[name] / native[name]:.1f}")
        print(f"{name}: {native[name] * 1e3:.3f} ms" + (f" ({'; '.join(against)})" if against else ""))
    lines = report.splitlines()
    with contextlib.redirect_stdout(io.StringIO()):
        printing = median_seconds(lambda: [print(line) for line in lines], 25)
    print(f"printing the {len(lines)} report lines of calcP1 and calcP2 alone: {printing * 1e3:.3f} ms "
          "(the whole-column version printed the same reports)")
    write = median_seconds(lambda: M.to_csv("sortie.csv", sep=";"), 5)
    print(f"sortie.csv (pandas to_csv, not in the phase times): {write * 1e3:.1f} ms")
    total_native = sum(native.values())
    if plain:
        total_plain = sum(plain.values())
        print(f"all computing phases: {total_native * 1e3:.2f} ms "
              f"(transcription {total_plain * 1e3:.0f} ms, x{total_plain / total_native:.0f})")
    else:
        print(f"all computing phases: {total_native * 1e3:.2f} ms")
    print(f"dessin: {drawing * 1e3:.0f} ms")


if __name__ == "__main__":
    main()
