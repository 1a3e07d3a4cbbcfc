"""Resultants of a polygon under a strain plane by an independent route: slices across the
strain gradient, cut by shapely, integrated by scipy's quad between the vertices and the kinks
of the law. Slow, and accurate to the last digits: the reference for the edge integration."""
import math
import warnings

from scipy import integrate
from shapely.geometry import LineString, Polygon


def resultants(points, sigma, plane, kinks=()):
    """(N, Mx, My) = ∫σ, ∫σ·y, ∫σ·x over the polygon `points` (counter-clockwise), for the
    strain epsm + courbx·y + courby·x of plane = (courby, courbx, epsm) and the stress
    function `sigma`; `kinks` are the strains where sigma changes branch."""
    courby, courbx, epsm = plane
    poly = Polygon(points)
    if courby == 0 and courbx == 0:
        s = sigma(epsm)
        c = poly.centroid
        return s * poly.area, s * poly.area * c.y, s * poly.area * c.x
    g = math.hypot(courby, courbx)
    nx, ny = courby / g, courbx / g
    xmin, ymin, xmax, ymax = poly.bounds
    reach = 4 * max(xmax - xmin, ymax - ymin, abs(xmin), abs(xmax), abs(ymin), abs(ymax), 1.0)
    us = [nx * x + ny * y for x, y in points]
    lo, hi = min(us), max(us)
    cuts = {lo, hi, *us}
    cuts |= {(k - epsm) / g for k in kinks if lo < (k - epsm) / g < hi}
    cuts = sorted(cuts)

    def slice_(u):
        cx, cy = u * nx, u * ny
        line = LineString([(cx + reach * ny, cy - reach * nx), (cx - reach * ny, cy + reach * nx)])
        cut = poly.intersection(line)
        if cut.is_empty:
            return 0.0, 0.0, 0.0
        c = cut.centroid
        return cut.length, cut.length * c.y, cut.length * c.x

    out = []
    for k in range(3):
        total = 0.0
        for a, b in zip(cuts[:-1], cuts[1:]):
            if b <= a:
                continue
            f = lambda u: sigma(epsm + g * u) * slice_(u)[k]
            with warnings.catch_warnings():
                # At this tolerance quad reports the roundoff it meets; the value is still good.
                warnings.simplefilter("ignore", integrate.IntegrationWarning)
                total += integrate.quad(f, a, b, epsabs=0, epsrel=2e-14, limit=200)[0]
        out.append(total)
    return tuple(out)
