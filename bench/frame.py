"""Plane frame solves: build, solve and report phases of regular multi-storey frames, their peak
memory, and the 800-DOF solve through a plain numpy transcription of the dense algorithm."""
import resource
import sys
import time
import tracemalloc
import warnings

import numpy as np

sys.path.insert(0, __import__("os").path.dirname(__file__))
from timing import median_seconds  # noqa: E402

from brantel.elements.planeframe import Noeud, Point, Poutre  # noqa: E402
from brantel.modele import Modele  # noqa: E402

warnings.filterwarnings("ignore", category=PendingDeprecationWarning)


def build(storeys, bays, h=3.2, span=6.0):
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
    return model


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


def phases(storeys, bays, runs):
    t0 = time.perf_counter()
    model = build(storeys, bays)
    t_build = time.perf_counter() - t0
    solve = median_seconds(model.solve_statique, runs)
    report = median_seconds(lambda: str(model), runs)
    n = len(model.ddls)
    print(f"frame {storeys} storeys x {bays} bays: {n} DOFs, {len(model.elements)} beams")
    print(f"  build: {t_build:.3f} s")
    print(f"  solve_statique: {solve:.3f} s (median of {runs})")
    print(f"  report: {report:.3f} s (median of {runs})")
    tracemalloc.start()
    model.solve_statique()
    str(model)
    print(f"  peak traced memory of a solve and report: {tracemalloc.get_traced_memory()[1] / 2**20:.1f} MiB")
    tracemalloc.stop()
    return model, solve


def main():
    small, fast = phases(20, 12, 5)
    start = time.perf_counter()
    U = dense_transcription(small)
    dense = time.perf_counter() - start
    u = np.array([d.u[0, 0] for d in small.ddls])
    print(f"  dense numpy transcription: {dense:.3f} s, {dense / fast:.0f} times the solve above "
          f"(max displacement difference {np.max(np.abs(np.asarray(U).ravel() - u)):.1e})")
    phases(100, 30, 3)
    print(f"process peak resident memory: {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024:.0f} MiB")


if __name__ == "__main__":
    main()
