"""intcarac: the section properties of Carac carried over to every abscissa."""
import numpy as np
import pandas as pd
import pytest

import brantel.prec.multispan as ms

COLUMNS = ["B", "I", "v", "v'", "h", "d", "d'"]


def carac():
    # two supports and a haunch point between them (APPUI 0)
    return pd.DataFrame({"XX": [2.0, 5.0, 12.0], "APPUI": [1, 0, 1],
                         "B": [6.0, 9.0, 7.0], "I": [5.0, 11.0, 6.0], "v": [1.0, 1.4, 1.2],
                         "v'": [1.5, 2.0, 1.8], "h": [2.5, 3.4, 3.0], "d": [0.2, 0.25, 0.2],
                         "d'": [0.15, 0.2, 0.18]})


def test_linear_between_rows_and_constant_beyond_the_ends():
    C = carac()
    before = C.copy()
    M = pd.DataFrame({"XX": [0.0, 2.0, 3.5, 5.0, 8.5, 12.0, 14.0], "Mmin": 0.0, "Mmax": 0.0, "F": 1.0})
    ms.intcarac(M, C)
    assert list(M.columns) == ["XX", "Mmin", "Mmax", "F"] + COLUMNS
    for name in COLUMNS:
        c = C[name].to_numpy()
        expected = [c[0], c[0], (c[0] + c[1]) / 2, c[1], (c[1] + c[2]) / 2, c[2], c[2]]
        assert M[name].to_numpy() == pytest.approx(expected, rel=1e-15)
        # rows at a Carac abscissa take its values exactly
        assert M[name][1] == c[0] and M[name][3] == c[1] and M[name][5] == c[2]
    pd.testing.assert_frame_equal(C, before)


def test_second_call_replaces_in_place():
    M = pd.DataFrame({"XX": [0.0, 6.0], "Mmin": 0.0, "Mmax": 0.0, "F": 1.0, "extra": "a"})
    ms.intcarac(M, carac())
    first = M.copy()
    ms.intcarac(M, carac())
    pd.testing.assert_frame_equal(M, first)


def test_missing_column_keeps_the_earlier_ones():
    M = pd.DataFrame({"XX": [0.0, 6.0]})
    with pytest.raises(KeyError):
        ms.intcarac(M, carac().drop(columns="h"))
    assert list(M.columns) == ["XX", "B", "I", "v", "v'"]
    with pytest.raises(ValueError):
        ms.intcarac(M, carac().iloc[:0])
    assert np.all(np.isfinite(M["B"]))
