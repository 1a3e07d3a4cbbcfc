"""A continuous box girder for the beam tests: the moment envelope from the three-moment
equation (dead load on every span, traffic on every pattern of loaded spans), computed here
with numpy, independently of the module under test."""
import itertools

import numpy as np
import pandas as pd


def support_moments(spans, loads):
    """Support moments of a continuous beam of constant EI under uniform loads per span
    (sagging positive), ends free of moment: the three-moment equation."""
    n = len(spans) - 1  # interior supports
    if n == 0:
        return np.zeros(2)
    A = np.zeros((n, n))
    b = np.zeros(n)
    for s in range(n):
        L1, L2 = spans[s], spans[s + 1]
        A[s, s] = 2 * (L1 + L2)
        if s > 0:
            A[s, s - 1] = L1
        if s < n - 1:
            A[s, s + 1] = L2
        b[s] = -(loads[s] * L1**3 + loads[s + 1] * L2**3) / 4
    return np.concatenate([[0.0], np.linalg.solve(A, b), [0.0]])


def moments_along(x, spans, loads):
    """Bending moment at the abscissae x (first support at 0)."""
    Ms = support_moments(spans, loads)
    xs = np.concatenate([[0.0], np.cumsum(spans)])
    M = np.zeros_like(x, dtype=float)
    for k, L in enumerate(spans):
        inside = (x >= xs[k]) & (x <= xs[k + 1])
        t = x[inside] - xs[k]
        M[inside] = Ms[k] * (1 - t / L) + Ms[k + 1] * t / L + loads[k] * t * (L - t) / 2
    return M


def envelope(x, spans, g, q):
    """Mmin and Mmax over every pattern of traffic q on top of the dead load g."""
    cases = [moments_along(x, spans, [g + q * p for p in pattern])
             for pattern in itertools.product([0, 1], repeat=len(spans))]
    return np.min(cases, axis=0), np.max(cases, axis=0)


SPAN_SECTION = dict(B=6.8, I=6.9, v=1.08, vp=1.72, h=2.8, d=0.22, dp=0.18)
PIER_SECTION = dict(B=8.6, I=13.5, v=1.38, vp=2.12, h=3.5, d=0.22, dp=0.20)


def girder(spans=(40.0, 55.0, 40.0), step=0.5, g=0.23, q=0.11, F=48.0, haunch=6.0):
    """(Moments, Carac, CaracFull): the beam table with its four input columns, the support
    table (support rows only, labelled 0 ... N - 1) and the full section table with haunch
    points (APPUI 0) at `haunch` m on each side of the interior supports."""
    xs = np.concatenate([[0.0], np.cumsum(spans)])
    x = np.round(np.arange(0.0, xs[-1] + step / 2, step), 9)
    Mmin, Mmax = envelope(x, list(spans), g, q)
    Moments = pd.DataFrame({"XX": x, "Mmin": Mmin, "Mmax": Mmax, "F": np.full(x.size, F)})
    rows = []
    for k, xk in enumerate(xs):
        interior = 0 < k < len(xs) - 1
        sec = PIER_SECTION if interior else SPAN_SECTION
        if interior:
            rows.append(dict(XX=xk - haunch, APPUI=0, **SPAN_SECTION))
        rows.append(dict(XX=xk, APPUI=1, **sec))
        if interior:
            rows.append(dict(XX=xk + haunch, APPUI=0, **SPAN_SECTION))
    full = pd.DataFrame(rows).rename(columns={"vp": "v'", "dp": "d'"})
    full = full[["XX", "APPUI", "B", "I", "v", "v'", "h", "d", "d'"]]
    Carac = full[full.APPUI == 1].reset_index(drop=True)
    return Moments, Carac, full
