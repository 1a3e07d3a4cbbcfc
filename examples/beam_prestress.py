"""Prestressing of a three-span box girder (40 / 55 / 40 m): moment envelope, prestress
bounds, tendon zone, concordant tendon, figures and a parabolic tendon profile.

Run from examples/: the figures "Fuseau.pdf", "Contraintes.pdf" and the table "sortie.csv"
are written into examples/out/.
"""
import itertools
import os

import matplotlib

matplotlib.use("Agg")  # files only; plt.show() does nothing
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

import brantel.prec.multispan as ms  # noqa: E402
import brantel.prec.trace as trace  # noqa: E402

SPANS = [40.0, 55.0, 40.0]
G, Q = 0.23, 0.11      # dead load and traffic, MN/m
F = 32.0               # prestress force, MN: just above the largest bound reported (F3)
SMIN, SMAX = -1.0, 18.0  # allowed stresses, MPa (compression positive)
STEP = 0.25            # m


def read_table(name):
    return pd.read_csv(os.path.join("beam", name), sep=" *; *", engine="python", comment="#")


def envelope(x, spans=SPANS, g=G, q=Q):
    """Mmin, Mmax over dead load g plus traffic q on every pattern of spans: support moments from
    the three-moment equation (constant EI, ends free of moment), sagging positive."""
    n = len(spans) - 1
    ends = np.concatenate([[0.0], np.cumsum(spans)])
    A = np.diag([2 * (spans[s] + spans[s + 1]) for s in range(n)])
    for s in range(n - 1):
        A[s, s + 1] = A[s + 1, s] = spans[s + 1]
    cases = []
    for pattern in itertools.product([0, 1], repeat=len(spans)):
        w = [g + q * p for p in pattern]
        b = [-(w[s] * spans[s] ** 3 + w[s + 1] * spans[s + 1] ** 3) / 4 for s in range(n)]
        Ms = np.concatenate([[0.0], np.linalg.solve(A, b), [0.0]])
        M = np.zeros_like(x)
        for k, L in enumerate(spans):
            t = x - ends[k]
            inside = (t >= 0) & (t <= L)
            M[inside] = (Ms[k] * (1 - t / L) + Ms[k + 1] * t / L + w[k] * t * (L - t) / 2)[inside]
        cases.append(M)
    return np.min(cases, axis=0), np.max(cases, axis=0)


def main():
    sections = read_table("sections.csv")
    supports = sections[sections.APPUI == 1].reset_index(drop=True)  # support rows, labelled 0 ... N - 1
    tendon = read_table("tendon.csv")

    x = np.arange(0.0, sum(SPANS) + STEP / 2, STEP)
    Mmin, Mmax = envelope(x)
    Moments = pd.DataFrame({"XX": x, "Mmin": Mmin, "Mmax": Mmax, "F": F})

    os.makedirs("out", exist_ok=True)
    os.chdir("out")  # the module writes its files into the working folder

    ms.intcarac(Moments, sections)          # section properties along the beam (haunches included)
    ms.calcP1(Moments, SMIN, SMAX)          # opening condition: F1min <= F <= F1max
    ms.calcfuseau(Moments, supports, SMIN, SMAX)  # core limits and tendon zone e1 <= e <= e2
    ms.calcP2(Moments, supports)            # concordance condition on the unclipped zone
    ms.calcP3(Moments, supports)            # tendon inside the formwork
    ms.ecretage(Moments, supports)          # clipped zone
    ms.calcConcord(Moments, supports)       # concordant tendon, check, "sortie.csv"
    ms.dessin(Moments, smin=SMIN, smax=SMAX)  # "Fuseau.pdf", "Contraintes.pdf"

    h = float(supports.h.min())
    trace.traceparabolique(Moments, tendon, h)  # parabolic tendon ordinates from the top fibre

    at = Moments.set_index("XX")
    print()
    print("Summary")
    print(f"   envelope: Mmin {Moments.Mmin.min():.1f} MNm at the piers, Mmax {Moments.Mmax.max():.1f} MNm in the main span")
    empty = (Moments.e1avt > Moments.e2avt).sum()
    print(f"   tendon zone under F = {F:.0f} MN: {'empty at ' + str(empty) + ' abscissae' if empty else 'open everywhere'}")
    for xk in supports.XX:
        print(f"   support at {xk:5.1f} m: concordant tendon {at.Cable[xk]:+.3f} m from the top fibre, "
              f"parabolic profile {at.ycable[xk]:+.3f} m")
    low = Moments.loc[Moments.Cable.idxmin()]
    print(f"   lowest concordant tendon: {low.Cable:+.3f} m at {low.XX:.1f} m (section depth {low.h:.2f} m)")
    print("   written: out/sortie.csv, out/Fuseau.pdf, out/Contraintes.pdf")


if __name__ == "__main__":
    main()
