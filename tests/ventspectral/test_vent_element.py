import numpy as np
import pandas as pd
import pytest

import brantel.ventspectral.vent as vent
from brantel.geometrie import Point, Segment
from brantel.ventspectral.vent import Element

CARAC = pd.DataFrame({"ANGLE": [-180.0, -90.0, 0.0, 90.0, 180.0],
                      "CX": [1.2, 0.8, 1.0, 0.9, 1.5],
                      "CZ": [0.3, -0.5, 0.1, 0.6, 0.3],
                      "T": [0.0, 10.0, 20.0, 30.0, 40.0]})
SCANLAN = pd.DataFrame({"Vred": [0.0, 5.0, 10.0], "H1": [0.0, -1.0, -2.0], "A2": [0.0, -0.1, -0.2]})


def element(**kwargs):
    return Element(Point(0.0, 0.0, 0.0), Point(0.0, 3.0, 4.0), CARAC, 2.0, **kwargs)


def test_construction():
    e = element()
    assert isinstance(e, Segment) and e.len() == 5.0
    assert list(vars(e)) == ["carac", "scanlan", "b", "name", "milieu", "milieugl", "uloc", "vloc"]
    assert e.carac is CARAC and e.scanlan is None and e.name == ""
    assert np.allclose(tuple(e.rep.x), (0.0, 0.6, 0.8))
    named = Element(ptA=Point(0, 0, 0), ptB=Point(1, 0, 0), carac=CARAC, b=1.0, name=101, scanlan=SCANLAN)
    assert named.name == "101" and named.scanlan is SCANLAN


def test_segment_init_is_looked_up_at_each_call(monkeypatch):
    seen = []

    class Recording(Segment):
        def __init__(self, a, b):
            seen.append((a, b))
            Segment.__init__(self, a, b)

    monkeypatch.setattr(vent, "Segment", Recording)
    e = element()
    assert seen == [(e.ptA, e.ptB)]


@pytest.mark.parametrize(
    "x, expected",
    [
        (0.0, 1.0),  # a tabulated abscissa gives its row
        (-90, 0.8),
        (45.0, 0.95),  # halfway between two rows
        (200.0, 1.5),  # beyond the last row: the last value
        (-1000.0, 1.2),  # before the first row: the first value
    ],
)
def test_get_interpolates_and_clamps(x, expected):
    assert element().get(x, "CX") == pytest.approx(expected, rel=1e-15)


def test_get_on_arrays_and_other_abscissas():
    e = element()
    r = e.get(np.array([[0.0, 45.0], [200.0, -90.0]]), "CX")
    assert r.shape == (2, 2) and np.allclose(r, [[1.0, 0.95], [1.5, 0.8]])
    assert e.get(25.0, "CX", abs="T") == pytest.approx(0.95)
    with pytest.raises(KeyError):
        e.get(0.0, "CM")
    with pytest.raises(KeyError):
        e.get(0.0, "CX", abs="INCIDENCE")


def test_getscan():
    bare = element()
    assert [bare.getscan(v, label) for v, label in [(1.0, "H1"), (3.0, "A6")]] == [0, 0]
    assert type(bare.getscan(1.0, "H1")) is int
    e = element(scanlan=SCANLAN)
    assert e.getscan(7.5, "H1") == pytest.approx(-1.5)
    assert e.getscan(20.0, "A2") == pytest.approx(-0.2)  # clamped, no periodicity
    assert e.getscan(2.0, "H4") == 0 and type(e.getscan(2.0, "H4")) is int
    with pytest.raises(KeyError):
        e.getscan(2.0, "H1", abs="VR")
