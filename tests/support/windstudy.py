"""Small wind studies for the tests: one-element models with constant coefficients, and the
result files of calcCoeffMod read back."""
import os

import pandas as pd

from brantel.ventspectral.vent import ModelStructure
from windcase import constant_type, write_case
from windmodel import PowerLawWind

# The test data folder: two element types (one with Scanlan derivatives), four elements in
# the case folder CAS1, among them the cable CA07_001, and two modes.
DATA = os.path.join(os.path.dirname(__file__), os.pardir, "data", "vent") + os.sep

# A section whose coefficients do not depend on the incidence.
COEFS = dict(CX=1.3, CZ=0.4, CL=0.07, CM=0.11, DCX=0.5, DCZ=3.2, DCM=0.9)
RHO, U = 1.25, 25.0


def steady_wind(**kwargs):
    """Mean speed U at every height (no power law), air density RHO."""
    return PowerLawWind(uref=U, alpha=0.0, rho=RHO, **kwargs)


def one_element(folder, ptA, ptB, b=2.0, name="E1", shapes=(), caracmode=None, coefs=COEFS, wind=None,
                scanlan=None):
    """A model of one element of constant coefficients; `shapes` holds, per mode, the
    (translation A, translation B, rotation A, rotation B) of the element's ends."""
    modes = [[[name, *tA, *tB, *rA, *rB]] for tA, tB, rA, rB in shapes]
    pathdon = write_case(folder, {"T": constant_type(**coefs)}, [[name, *ptA, *ptB, "T", b]], modes=modes,
                         caracmode=caracmode, scanlan=scanlan)
    return ModelStructure(wind or steady_wind(), pathdon, "")


def run(model, folder, **kwargs):
    """calcCoeffMod into `folder` (created); returns the output folder."""
    os.makedirs(folder, exist_ok=True)
    model.calcCoeffMod(path=str(folder), **kwargs)
    return str(folder)


def output(folder, name):
    with open(os.path.join(folder, name)) as f:
        return f.read()


def table(folder, name):
    return pd.read_csv(os.path.join(folder, name), sep=";", index_col=0, float_precision="round_trip")
