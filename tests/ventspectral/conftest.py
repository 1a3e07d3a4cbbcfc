import pytest

from brantel.ventspectral.vent import ModelStructure
from windmodel import PowerLawWind
from windstudy import DATA


@pytest.fixture
def data_model():
    """The model of the test data folder (two element types, four elements, two modes)."""
    return ModelStructure(PowerLawWind(), DATA, "CAS1")
