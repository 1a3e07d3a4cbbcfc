"""The package's main job: the buffeting wind study of a cable-stayed footbridge.

The data folder DONNEES holds the two element types (the deck box girder, with its Scanlan
flutter derivatives, and the pylon) and the case PONT: 24 deck elements of 10 m at 40 m
above ground, a 100 m pylon of 10 elements, and eight natural modes. The wind blows across
the deck; its model is the script turbulent_wind.py next to this one.

The study writes its tables into SORTIES (load lines, element characteristics, modal forces
and displacements, and the per-mode coefficients), logs the element pairs into sigma.csv,
and prints the per-mode results table.
"""
import os

import pandas as pd

from brantel.ventspectral.vent import ModelStructure
from turbulent_wind import PowerLawWind

os.chdir(os.path.dirname(os.path.abspath(__file__)))
os.makedirs("SORTIES", exist_ok=True)  # output folders are not created by the study
if os.path.exists("sigma.csv"):
    os.remove("sigma.csv")  # the log appends: keep this run's pairs only

wind = PowerLawWind(uref=26.0, zref=10.0, alpha=0.16, rho=1.225)
model = ModelStructure(wind, path="PONT")  # data folder ./DONNEES/, case folder PONT
model.calcCoeffMod(aero=True)  # Scanlan derivatives where the element type has them
model.calcReponse()

table = pd.read_csv(os.path.join("SORTIES", "Coefficients.csv"), sep=";")
print()
print("Réponse modale (%d éléments, %d modes) :" % (len(model.structure), len(model.tabModes)))
with pd.option_context("display.width", 200, "display.max_columns", None, "display.float_format", "{:.4g}".format):
    print(table.to_string(index=False))
