"""The section drawings of brantel.section.cara on a reinforced-concrete rectangle: one PNG
per drawing function, written into the folder "out" next to this script."""
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import brantel.section.cara as cara  # noqa: E402
import brantel.section.lois as lois  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "out")


def section():
    """A 0.5 m × 1.0 m concrete rectangle with five bars of 16 mm near each face."""
    contours = [cara.tole(1.0, 0.5, yc=0.0)]
    laws = [lois.loiPR(30.0, 0.002, 2.0)]
    steel = lois.loiEPs(500.0, 200000.0)
    for y in (-0.45, 0.45):
        for x in (-0.2, -0.1, 0.0, 0.1, 0.2):
            contours.append(cara.circle(0.008, x, y, n=15))
            laws.append(steel)
    return contours, laws


def figure(name, title, draw):
    fig = plt.figure(figsize=(9, 6))
    draw()
    plt.title(title)
    path = os.path.join(OUT, name)
    fig.savefig(path, dpi=110)
    plt.close(fig)
    print("wrote", path)


def main():
    os.makedirs(OUT, exist_ok=True)
    contours, laws = section()
    # concrete crushing at either face, steel yielding at either layer of bars
    y_pivot, eps_pivot = [-0.5, -0.45, 0.45, 0.5], [0.0035, -0.01, -0.01, 0.0035]
    courby, courbx, epsm = 0.001, 0.004, 0.0005
    figure("diagramme.png", "Interaction N-Mx",
           lambda: cara.diagramme(contours, laws, y_pivot, eps_pivot, 75))
    figure("des_sigma.png", "Contraintes sur la hauteur",
           lambda: cara.des_sigma(0.0, courbx, epsm, contours, laws))
    figure("des_sigma_sec.png", "Contraintes dans la section",
           lambda: cara.des_sigma_sec(courby, courbx, epsm, contours, laws))
    figure("des_sec.png", "Section", lambda: cara.des_sec(contours))


if __name__ == "__main__":
    main()
