"""The element wind vectors of the footbridge study, drawn as a legacy VTK file.

The export script brantel.ventspectral.meshout runs one fixed wind study when it is imported:
the data folder TEST/ of its working directory, a wind of 31.3 m/s (air density 1.18 kg/m³)
whose frame, vertical in the wind model, is turned by 90 degrees about the y axis, so that it
blows along x, across the deck; the study's tables in SORTIES/TEST and the file
SORTIES/repres.vtk, where every element is a line between its end points carrying its two
local wind vectors (Uloc, Vloc). Open that file in any VTK viewer.

This script lays out a scratch copy of the example study (DONNEES: the element types, and the
case PONT) as the export expects it, in out/wind_vectors, runs the export there and prints
where the VTK file is.
"""
import glob
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
WORK = os.path.join(HERE, "out", "wind_vectors")

# TEST/ holds the type tables and the case files side by side.
shutil.rmtree(WORK, ignore_errors=True)
study = os.path.join(WORK, "TEST")
os.makedirs(study)
for pattern in ("*TY*", os.path.join("PONT", "*")):
    for name in glob.glob(os.path.join(HERE, "DONNEES", pattern)):
        shutil.copy(name, study)

os.chdir(WORK)
import brantel.ventspectral.meshout as meshout  # noqa: E402  (the study runs here)

wind = tuple(round(c, 6) for c in meshout.modelv.repvent.x)
print("%d éléments, vent suivant %s" % (len(meshout.modelst.structure), wind))
print("Fichier VTK :", os.path.join(WORK, "SORTIES", "repres.vtk"))
