"""A two-bay portal frame with a braced bay, a spring support and a settlement, then the
reference cable of a tower.

Run from this folder: ../.venv/bin/python frame_portal.py
"""
import warnings

from brantel.elements import cable
from brantel.elements.planeframe import Noeud, Point, Poutre
from brantel.modele import Modele

warnings.filterwarnings("ignore", category=PendingDeprecationWarning)

# Units: kN, m. Steel HEA 300 columns and beams (E, I, S, shear coefficient k, Poisson's ratio)
# and a flat-bar brace without shear deformation (k = 0).
E = 210e6
COLUMN = BEAM = (E, 1.826e-4, 1.125e-2, 0.6, 0.3)
BRACE = (E, 1e-8, 1.2e-3)

# Nodes: three feet, three heads (bays of 6 m and 5 m, 4.5 m high).
feet = [Noeud(Point(x, 0.0, 0.0), name) for x, name in ((0.0, "A"), (6.0, "B"), (11.0, "C"))]
heads = [Noeud(Point(x, 4.5, 0.0), name) for x, name in ((0.0, "D"), (6.0, "E"), (11.0, "F"))]
A, B, C = feet
D, Ehead, F = heads

A.setAppuis([True, True, True])  # fixed foot
B.setDep([0.0, -0.01, 0.0])  # fixed foot that settles by 10 mm
C.setAppuis([False, True, False], [8000.0, 0, 0])  # pin on a horizontal spring of 8000 kN/m

D.setForce([25.0, -60.0, 0.0])  # wind and roof loads
Ehead.setForce([0.0, -120.0, 0.0])
F.setForce([0.0, -60.0, 15.0])

model = Modele()
members = [(A, D, "col AD", COLUMN), (B, Ehead, "col BE", COLUMN), (C, F, "col CF", COLUMN),
           (D, Ehead, "beam DE", BEAM), (F, Ehead, "beam FE", BEAM), (B, D, "brace BD", BRACE)]
for a, b, name, carac in members:
    p = Poutre(a, b, name)
    p.setCarac(*carac)
    model.add(p)

model.solve_statique()
print(model)

print("\nNODES")
for n in feet + heads:
    print(n)

print("EQUILIBRIUM (sum of nodal forces, loads and reactions, over all nodes)")
nodes = feet + heads
fx = sum(n.ddls[0].f[0, 0] for n in nodes)
fy = sum(n.ddls[1].f[0, 0] for n in nodes)
mz = sum(n.ddls[2].f[0, 0] + n.point.x * n.ddls[1].f[0, 0] - n.point.y * n.ddls[0].f[0, 0] for n in nodes)
print(f"   sum FX = {fx:+.3e} kN   sum FY = {fy:+.3e} kN   sum MZ about A = {mz:+.3e} kN.m")
print(f"   settlement of B: {B.ddls[1].u[0, 0] * 1000:.1f} mm; spring at C: {C.ddls[0].u[0, 0] * 1000:.2f} mm, "
      f"{C.ddls[0].f[0, 0]:.2f} kN")

print("\nREFERENCE CABLE (tower stay: S = 2.85 cm2, steel 78.5 kN/m3 + 0.47 kN/m)")
S = 0.0028499999999999997
q, ES = S * 78.5 + 0.47, 195000000.0 * S
x, y = 233.651, 204.258
L0, H0, V0 = cable.longvide(2102, x, y, q, ES)
print(f"   tension at A 2102 kN: unstressed length L0 = {L0:.7f} m, H0 = {H0:.3f} kN, V0 = {V0:.3f} kN")
Hf, Vf = cable.tensionfin(L0, H0, V0, q)
print(f"   reactions at the other anchor: H = {Hf:.3f} kN, V = {Vf:.3f} kN, "
      f"tension {cable.tension(L0, H0, V0, q):.3f} kN")
for s in (0.25, 0.5, 0.75, 1.0):
    px, py = cable.point(s * L0, H0, V0, q, ES)
    print(f"   point at s = {s:.2f} L0: x = {px:8.3f} m, y = {py:8.3f} m")
for dx in (-2, 4):
    H, V = cable.tensionini(L0, x + dx, y, q, ES)
    print(f"   other anchor moved {dx:+d} m: tension at A = {(H**2 + V**2) ** 0.5:.3f} kN")
