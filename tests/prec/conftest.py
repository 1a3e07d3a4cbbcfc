import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pytest  # noqa: E402

# The girder and oracle helpers sit beside the tests.
sys.path.insert(0, str(pathlib.Path(__file__).parent))

from prec_girder import girder  # noqa: E402


@pytest.fixture
def workdir(tmp_path, monkeypatch):
    """Run in a fresh folder: sortie.csv and the PDF figures land there."""
    monkeypatch.chdir(tmp_path)
    yield tmp_path
    plt.close("all")


@pytest.fixture
def beam():
    """The 40/55/40 m box girder with its section properties (Moments, support-only Carac)."""
    import brantel.prec.multispan as ms

    Moments, Carac, full = girder()
    ms.intcarac(Moments, full)
    return Moments, Carac


@pytest.fixture
def zoned(beam):
    """The girder after the tendon zone, limits -1 and 18 MPa."""
    import brantel.prec.multispan as ms

    Moments, Carac = beam
    ms.calcfuseau(Moments, Carac, -1.0, 18.0)
    return Moments, Carac
