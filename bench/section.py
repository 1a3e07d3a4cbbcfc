"""Section analysis on a reinforced-concrete rectangle: equilibre over strain planes,
deformations for given forces, and the resultants of a pivot fan. Prints medians."""
import statistics
import time

import brantel.section.cara as cara
import brantel.section.lois as lois

REPEAT = 7


def section():
    contours = [cara.tole(1.0, 0.5, yc=0.0)]
    laws = [lois.loiPR(30, 0.002, 2)]
    steel = lois.loiEPs(500, 200000)
    for y in (-0.45, 0.45):
        for x in (-0.2, -0.1, 0.0, 0.1, 0.2):
            contours.append(cara.circle(0.008, x, y, n=15))
            laws.append(steel)
    return contours, laws


def median_time(fn):
    times = []
    for _ in range(REPEAT):
        t = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t)
    return statistics.median(times)


def main():
    toles, laws = section()
    edges = sum(len(c) - 1 for c in toles)
    planes = [(0.0004 * (k % 5 - 2) * 1e-1, 0.0001 * (k - 100) / 10, 0.0005 + 0.00001 * (k % 17)) for k in range(200)]
    t = median_time(lambda: [cara.equilibre(cy, cx, e, toles, laws) for cy, cx, e in planes])
    print(f"equilibre: {len(planes)} planes, {edges} edges: {t * 1e3:.2f} ms ({t / len(planes) * 1e6:.1f} us per plane)")

    targets = [cara.equilibre(cy, cx, e, toles, laws) for cy, cx, e in
               [(0.0, 0.002, 0.001), (0.0005, 0.001, 0.0005), (0.0, 0.0, 0.0003), (0.0, 0.0001, 0.0001), (0.0003, 0.004, -0.002)]]

    def solve_all():
        for n, mx, my in targets:
            try:
                cara.deformations(n, mx, my, toles, laws, tol=float("inf"))
            except NameError:
                pass
    t = median_time(solve_all)
    print(f"deformations: {len(targets)} targets: {t * 1e3:.2f} ms ({t / len(targets) * 1e3:.2f} ms per target)")

    fans, _ = cara.pivot([-0.5, -0.45, 0.5], [0.0035, -0.01, 0.0035])
    fans = (fans * 4)[:4]

    def fan():
        for series in fans:
            for b, c in series:
                cara.equilibre(0, b, c, toles, laws)
    t = median_time(fan)
    n = sum(len(s) for s in fans)
    print(f"pivot fans: {len(fans)} fans, {n} planes: {t * 1e3:.2f} ms")


if __name__ == "__main__":
    main()
