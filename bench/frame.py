"""Plane frame solves: the phases of building and solving regular multi-storey frames, their peak
memory above the imports, and the 800-DOF solve through a plain numpy transcription of the dense
algorithm.

    python bench/frame.py                         # 20 x 12 (with the dense transcription) and 100 x 30
    python bench/frame.py --storeys 300 --bays 60 # one frame, phases printed, one fresh process
    python bench/frame.py --storeys 300 --bays 60 --whole  # build and solve only, nothing re-run:
                                                  # the process to time against the peer's

Phases: build (nodes, beams, setCarac, add), number (ass_ddl_ on the fresh model; left out with
--whole, since solve_statique numbers the DOFs itself) and solve_statique (assembly,
factorisation, solve and the results written); then the solve again, and with every beam made
a trivial subclass, which the model calls as it calls any element (getddls, KelemGL, DelemGL,
calcSol) instead of computing the package's own beams itself, and the time of those calls made
from Python. bench/frame_peer.py builds the same frame in OpenSeesPy when it is
installed."""
import argparse
import gc
import resource
import sys
import time
import warnings

import numpy as np

sys.path.insert(0, __import__("os").path.dirname(__file__))
from timing import median_seconds  # noqa: E402

from brantel.elements.planeframe import Noeud, Point, Poutre  # noqa: E402
from brantel.modele import Modele  # noqa: E402

warnings.filterwarnings("ignore", category=PendingDeprecationWarning)


class Called(Poutre):
    """The beam as any other element: the model calls its methods."""


def frame(storeys, bays, h=3.2, span=6.0):
    """The model and its grid of nodes, storey by storey."""
    grid = [[Noeud(Point(j * span, i * h, 0.0), f"{i}.{j}") for j in range(bays + 1)] for i in range(storeys + 1)]
    for n in grid[0]:
        n.setAppuis([True, True, True])
    for i in range(1, storeys + 1):
        grid[i][0].setForce([12.0, 0.0, 0.0])
        for n in grid[i][1:]:
            n.setForce([0.0, -40.0, 0.0])
    model = Modele()
    for i in range(storeys):
        for j in range(bays + 1):
            p = Poutre(grid[i][j], grid[i + 1][j])
            p.setCarac(30e6, 5.4e-3, 0.36, 5 / 6, 0.2)
            model.add(p)
        for j in range(bays):
            p = Poutre(grid[i + 1][j], grid[i + 1][j + 1])
            p.setCarac(30e6, 7.2e-3, 0.24, 5 / 6, 0.2)
            model.add(p)
    return model, grid


def build(storeys, bays):
    return frame(storeys, bays)[0]


def dense_transcription(model):
    """The written algorithm with numpy: linear DOF search, dense K and D, inverse, dense products."""
    ddls = []
    for e in model.elements:
        for d in e.getddls():
            if d not in ddls:
                ddls.append(d)
    n = len(ddls)
    K = np.matrix(np.zeros((n, n)))
    D = np.matrix(np.zeros((n, n)))
    for e in model.elements:
        idx = [ddls.index(d) for d in e.getddls()]
        Ke, De = e.KelemGL(), e.DelemGL()
        for a, i in enumerate(idx):
            for b, j in enumerate(idx):
                K[i, j] = K[i, j] + Ke[a, b]
                if D[i, j] == 0:
                    D[i, j] = D[i, j] + De[a, b]
    A = np.matrix(np.diag([d.a for d in ddls]))
    B = np.matrix(np.diag([d.b for d in ddls]))
    C = np.transpose(np.matrix([d.c for d in ddls]))
    F = np.matrix(np.linalg.inv(A * A + B * B))
    H = (-K) * F * A * C + D * F * B * C
    G = K * F * B + D * F * A
    XX = np.linalg.solve(G, H)
    return F * B * XX + F * A * C


def peak_mib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def clock(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def quiet_clock(call):
    """clock with the collector held off, as solve_statique holds it off."""
    enabled = gc.isenabled()
    gc.disable()
    try:
        return clock(call)
    finally:
        if enabled:
            gc.enable()


def phases(storeys, bays, detail=True):
    """One frame, built and solved once as a script would: the phases and the peak memory."""
    base = peak_mib()
    t_build = clock(lambda: globals().__setitem__("_frame", frame(storeys, bays)))
    model, grid = globals().pop("_frame")
    # solve_statique numbers the DOFs itself: a script calls it alone, as --whole does.
    t_number = clock(model.ass_ddl_) if detail else 0.0
    t_solve = clock(model.solve_statique)
    peak = peak_mib() - base
    elements = model.elements
    print(f"frame {storeys} storeys x {bays} bays: {len(model.ddls)} DOFs, {len(elements)} beams")
    print(f"  build: {t_build:.3f} s")
    if detail:
        print(f"  number (ass_ddl_): {t_number:.3f} s")
    print(f"  solve_statique: {t_solve:.3f} s")
    if detail:
        # The model computes the package's own beams itself; a trivial subclass makes it call them.
        t_own = median_seconds(model.solve_statique, 3)
        for e in elements:
            e.__class__ = Called
        t_called = median_seconds(model.solve_statique, 3)
        for e in elements:
            e.__class__ = Poutre
        t_elements = quiet_clock(lambda: [(e.getddls(), e.KelemGL(), e.DelemGL()) and None for e in elements])
        t_results = quiet_clock(lambda: [e.calcSol() for e in elements])
        print(f"    solved again: {t_own:.3f} s; with every beam called (getddls, KelemGL, DelemGL and")
        print(f"    calcSol through a subclass) {t_called:.3f} s; those calls alone, from Python: assembly")
        print(f"    {t_elements:.3f} s, calcSol {t_results:.3f} s")
    print(f"  build + solve: {t_build + t_number + t_solve:.3f} s")
    print(f"  peak resident memory above the imports: {peak:.0f} MiB")
    print(f"  top-left horizontal displacement: {grid[-1][0].ddls[0].u[0, 0]:.9e}")
    return model, t_solve


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--storeys", type=int)
    parser.add_argument("--bays", type=int)
    parser.add_argument("--whole", action="store_true", help="time nothing twice (for whole-process timing)")
    args = parser.parse_args()
    if args.storeys or args.bays:
        phases(args.storeys or 100, args.bays or 30, detail=not args.whole)
    else:
        small = build(20, 12)
        fast = median_seconds(small.solve_statique, 5)
        report = median_seconds(lambda: str(small), 5)
        start = time.perf_counter()
        U = dense_transcription(small)
        dense = time.perf_counter() - start
        u = np.array([d.u[0, 0] for d in small.ddls])
        print(f"frame 20 storeys x 12 bays: {len(small.ddls)} DOFs, solve_statique {fast:.4f} s, "
              f"report {report:.4f} s (medians of 5)")
        print(f"  dense numpy transcription: {dense:.3f} s, {dense / fast:.0f} times the solve "
              f"(max displacement difference {np.max(np.abs(np.asarray(U).ravel() - u)):.1e})")
        phases(100, 30)


if __name__ == "__main__":
    main()
