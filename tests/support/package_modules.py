"""The package's extension modules, by their full names."""

MODULES = [
    "brantel.ventspectral.vent", "brantel.vent.dsp", "brantel.acier.fatigue",
    "brantel.section.lois", "brantel.section.integration", "brantel.section.cara", "brantel.prec.multispan",
    "brantel.prec.trace", "brantel.eqsys", "brantel.elements.planeframe", "brantel.modele",
    "brantel.elements.cable", "brantel.Slosh.tankwave", "brantel.tabread", "brantel.donnees.enveloppe",
    "brantel.mvent", "brantel.veltra", "brantel.geometrie",
]
