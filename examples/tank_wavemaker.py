"""A tank section with a sloping bottom under a piston wavemaker, solved by brantel.Slosh.tankwave.

The segment file tank/tank_wavemaker.txt describes the boundary and its conditions. The script
reads and divides it into elements, solves for the velocity potential and its normal derivative
on every element, prints the potential along the free surface and draws the section and that
potential into out/tank_wavemaker.png next to this script.
"""
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

from brantel.Slosh.tankwave import lecDonnees, tankwave  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SEGMENTS = os.path.join(HERE, "tank", "tank_wavemaker.txt")
OUT = os.path.join(HERE, "out")


def main():
    Elem, Cond, Perm = lecDonnees(SEGMENTS)
    phi, q = tankwave(Elem, Cond, Perm)
    phi, q = np.asarray(phi).ravel(), np.asarray(q).ravel()

    # The free surface is the line y = 0 outside the wavemaker, in the order of x.
    surface = (Elem[:, 1] == 0) & (Elem[:, 3] == 0)
    x, phi_s = Elem[surface, 4], phi[surface]
    order = np.argsort(x)
    print(f"{len(Elem)} elements, {surface.sum()} on the free surface")
    print("      x (m)   phi (m²/s)")
    for xi, p in zip(x[order], phi_s[order]):
        print(f"   {xi:8.3f}   {p:10.5f}")

    os.makedirs(OUT, exist_ok=True)
    fig, (section, potential) = plt.subplots(2, 1, figsize=(9, 7), sharex=True)
    for e in Elem:
        section.plot(e[[0, 2]], e[[1, 3]], "k-", lw=1)
    points = section.scatter(Elem[:, 4], Elem[:, 5], c=phi, cmap="coolwarm", s=14, zorder=3)
    fig.colorbar(points, ax=section, label="phi (m²/s)")
    section.set_ylabel("y (m)")
    section.set_title("Tank section: potential at the collocation points")
    section.set_aspect("equal")
    potential.plot(x[order], phi_s[order], "o-", ms=3)
    potential.set_xlabel("x (m)")
    potential.set_ylabel("phi (m²/s)")
    potential.set_title("Potential along the free surface")
    potential.grid(True)
    fig.tight_layout()
    path = os.path.join(OUT, "tank_wavemaker.png")
    fig.savefig(path, dpi=120)
    print("figure:", os.path.relpath(path, HERE))


if __name__ == "__main__":
    main()
