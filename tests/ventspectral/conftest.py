import os

import pytest

from brantel.ventspectral.vent import ModelStructure
from windmodel import PowerLawWind

DATA = os.path.join(os.path.dirname(__file__), os.pardir, "data", "vent") + os.sep


@pytest.fixture
def data_model():
    """The model of the test data folder (two element types, four elements, two modes)."""
    return ModelStructure(PowerLawWind(), DATA, "CAS1")
