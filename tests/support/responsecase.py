"""Models for the spectral response tests: a few deck elements at increasing heights, modes
whose force coefficient lists and static force are set directly (as calcCoeffMod would leave
them), and an output folder."""
import os

from brantel.ventspectral.vent import ModelStructure
from windcase import constant_type, still, write_case
from windmodel import PowerLawWind

COLUMNS = ["MODE", "MASSE", "PULSATION", "PULSATION AERO", "AMORT", "AMORT + AMO AERO", "ECART TYPE QSTAT",
           "ECART TYPE RESON", "COEFF DE POINTE", "COEFF DEPL STAT", "COEFF POND DYNA"]
MODES = [[1.0, 100.0, 0.01], [0.5, 250.0, 0.02]]  # FREQ (Hz), MASSE (t), AMOR
# Per mode: the coefficients of up to three elements, and the static generalised force.
COEFFICIENTS = [
    {"fu": [120.0, -40.0, 75.0], "fv": [15.0, 8.0, -3.0], "fw": [300.0, 210.0, 90.0]},
    {"fu": [-60.0, 90.0, 20.0], "fv": [5.0, -12.0, 4.0], "fw": [-150.0, 40.0, 260.0]},
]
FGEN = [50.0, -20.0]


def response_model(folder, elements=2, modes=2, entries=None, wind=None):
    """A model of `elements` elements E1, E2, ... and `modes` modes whose coefficient lists
    hold `entries` entries (one per element by default); returns it with its output folder."""
    names = ["E%d" % (k + 1) for k in range(elements)]
    rows = [[name, 0, 10 * k, 20 + 3 * k, 0, 10 * (k + 1), 20 + 3 * k, "T", 2.0] for k, name in enumerate(names)]
    pathdon = write_case(os.path.join(folder, "data"), {"T": constant_type()}, rows,
                         modes=[[still(name) for name in names] for _ in range(modes)], caracmode=MODES[:modes])
    model = ModelStructure(wind or PowerLawWind(), pathdon, "")
    entries = elements if entries is None else entries
    for mode, coefficients, fgen in zip(model.tabModes, COEFFICIENTS, FGEN):
        for name, values in coefficients.items():
            setattr(mode, name, values[:entries])
        mode.fgen = fgen
    out = os.path.join(folder, "out")
    os.makedirs(out)
    return model, out
