"""The span-integral oracle of the beam tests, computed with numpy independently of the module
under test."""
import numpy as np


def J(x, y, x1, x2, x3):
    """Trapezoid integral of y against the unit triangle 0 at x1 and x3, 1 at x2, each span
    ending its own trapezoids at x2."""
    tri = np.interp(x, [x1, x2, x3], [0.0, 1.0, 0.0])
    total = 0.0
    for a, b in ((x1, x2), (x2, x3)):
        keep = (x >= a) & (x <= b)
        total += np.trapezoid((y * tri)[keep], x[keep])
    return total
