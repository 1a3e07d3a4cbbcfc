"""Geometry objects: the cost of one Point, frame and degree of freedom, and of the point
operators the frame elements use, in nanoseconds per call (best of five timeit runs)."""
import timeit

from brantel.geometrie import DLL, ID, Point, Repere, Segment

p, q = Point(1.0, 2.0, 3.0), Point(0.5, 0.25, 1.0)
d, e = DLL(), DLL(c=1.0)
CASES = {
    "Point(1.0, 2.0, 3.0)": lambda: Point(1.0, 2.0, 3.0),
    "p + q": lambda: p + q,
    "p - q": lambda: p - q,
    "p * q": lambda: p * q,
    "p / q": lambda: p / q,
    "2.0 * p": lambda: 2.0 * p,
    "p.norme()": lambda: p.norme(),
    "p.x": lambda: p.x,
    "Repere(x=p)": lambda: Repere(x=p),
    "Segment(p, q)": lambda: Segment(p, q),
    "ID('a')": lambda: ID("a"),
    "DLL()": lambda: DLL(),
    "DLL(c=1.0)": lambda: DLL(c=1.0),
    "d + e": lambda: d + e,
}
for label, call in CASES.items():
    number = 100_000
    best = min(timeit.repeat(call, number=number, repeat=5)) / number
    print(f"{label:22s} {best * 1e9:6.0f} ns")
