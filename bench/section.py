"""Section analysis on a reinforced-concrete rectangle: equilibre over strain planes,
deformations for given forces, and the resultants of a pivot fan. Prints medians."""
import brantel.section.cara as cara
import brantel.section.lois as lois
from timing import median_seconds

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
    return median_seconds(fn, REPEAT)


def main():
    toles, laws = section()
    edges = sum(len(c) - 1 for c in toles)
    points = sum(len(c) for c in toles)
    # Bending about x from -0.01 to 0.01 per metre, a little about y, and mean strains across
    # the concrete and steel branches.
    planes = [(0.0004 * ((k % 5) - 2), -0.01 + 0.0001 * k, -0.002 + 0.00003 * (k % 150)) for k in range(200)]
    t = median_time(lambda: [cara.equilibre(cy, cx, e, toles, laws) for cy, cx, e in planes])
    print(f"equilibre: {len(planes)} planes, {len(toles)} contours, {points} points, {edges} edges: {t * 1e3:.2f} ms "
          f"({t / len(planes) * 1e6:.1f} us per call)")

    wrapped = [[lambda eps, f=f: f(eps) for f in loi] for loi in laws]
    t = median_time(lambda: [cara.equilibre(cy, cx, e, toles, wrapped) for cy, cx, e in planes])
    print(f"equilibre, laws as plain callables: {len(planes)} planes: {t * 1e3:.2f} ms")

    # Targets reached by known planes: every one has an equilibrium plane.
    known = [(0.0, 0.002, 0.001), (0.0005, 0.001, 0.0005), (0.0, 0.0, 0.0003), (0.0, 0.0001, 0.0001),
             (0.0003, 0.004, -0.002)]
    for kind in ("deviee", "simple"):
        if kind == "simple":  # bending about x only
            known = [(0.0, cx, e) for _, cx, e in known]
        targets = [cara.equilibre(cy, cx, e, toles, laws) for cy, cx, e in known]
        accepted = []

        def solve_all():
            accepted.clear()
            for n, mx, my in targets:
                try:
                    cara.deformations(n, mx, my, toles, laws, type=kind)
                    accepted.append(True)
                except NameError:  # the search ended above the tolerance
                    accepted.append(False)
        t = median_time(solve_all)
        print(f"deformations ({kind}): {len(targets)} targets ({sum(accepted)} within tol): {t * 1e3:.2f} ms "
              f"({t / len(targets) * 1e3:.2f} ms per target)")

        native_equilibre = cara.equilibre
        cara.equilibre = lambda *a: native_equilibre(*a)  # a rebound equilibre: scipy's minimiser runs
        try:
            t = median_time(solve_all)
        finally:
            cara.equilibre = native_equilibre
        print(f"deformations ({kind}) through scipy: {len(targets)} targets ({sum(accepted)} within tol): "
              f"{t * 1e3:.2f} ms ({t / len(targets) * 1e3:.2f} ms per target)")

    # Concrete crushing at either face, steel elongation at either layer of bars.
    fans, _ = cara.pivot([0.5, 0.45, -0.45, -0.5], [0.0035, -0.01, -0.01, 0.0035])

    def fan():
        for series in fans:
            for b, c in series:
                cara.equilibre(0, b, c, toles, laws)
    t = median_time(fan)
    n = sum(len(s) for s in fans)
    print(f"pivot fans: {len(fans)} fans, {n} planes: {t * 1e3:.2f} ms")


if __name__ == "__main__":
    main()
