"""Columns of unequal lengths (a repeated column name, a dict of arrays) are refused with a
ValueError naming the column before anything is computed or written."""
import matplotlib.pyplot as plt
import numpy as np
import pandas as pd
import pytest

import brantel.prec.multispan as ms
import brantel.prec.trace as trace


@pytest.fixture
def designed(zoned, workdir):
    M, C = zoned
    ms.ecretage(M, C)
    ms.calcConcord(M, C)
    (workdir / "sortie.csv").unlink()
    plt.close("all")
    return M, C


def tendon_supports(C):
    """The supports of C (every XX column of C) with a tendon layout."""
    T = C[["XX"]].copy()
    for name, value in [("Milieu", 0.5), ("dtrav", 0.3), ("dap", 0.4), ("Xparab_g", 2.0), ("Xparab_d", 2.0)]:
        T[name] = value
    return T


CALLS = {
    "intcarac": lambda M, C: ms.intcarac(M, C),
    "calcP1": lambda M, C: ms.calcP1(M, -1.0, 18.0),
    "calcfuseau": lambda M, C: ms.calcfuseau(M, C, -1.0, 18.0),
    "ecretage": lambda M, C: ms.ecretage(M, C),
    "calcP2": lambda M, C: ms.calcP2(M, C),
    "calcP3": lambda M, C: ms.calcP3(M, C),
    "calcConcord": lambda M, C: ms.calcConcord(M, C),
    "dessin": lambda M, C: ms.dessin(M),
    "traceparabolique": lambda M, C: trace.traceparabolique(M, tendon_supports(C), 3.0),
}

# The column damaged for each call: one it reads last where possible (calcConcord reads v
# after it has written Beta and Concordant today), so that a late check would show.
CASES = [("intcarac", "XX"), ("calcP1", "Mmin"), ("calcP1", "I"), ("calcfuseau", "Mmax"), ("ecretage", "XX"),
         ("calcP2", "F"), ("calcP3", "d'"), ("calcConcord", "v"), ("dessin", "B"), ("traceparabolique", "XX")]


def snapshot(table):
    return [(k, np.array(v, copy=True)) for k, v in table.items()]


def assert_unchanged(table, before):
    assert [k for k, _ in table.items()] == [k for k, _ in before]
    for (_, v), (_, was) in zip(table.items(), before):
        np.testing.assert_array_equal(np.asarray(v), was)


def assert_nothing_written(workdir, capsys):
    assert list(workdir.iterdir()) == []
    assert plt.get_fignums() == []
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize("call, name", CASES)
def test_repeated_column_name(designed, workdir, capsys, call, name):
    M, C = designed
    M = pd.concat([M, M[[name]]], axis=1)
    before, cbefore = M.copy(), C.copy()
    with pytest.raises(ValueError, match=f"^column '{name}' appears more than once$"):
        CALLS[call](M, C)
    pd.testing.assert_frame_equal(M, before)
    pd.testing.assert_frame_equal(C, cbefore)
    assert_nothing_written(workdir, capsys)


# traceparabolique and intcarac read XX alone from Moments: a dict with a shorter XX is a
# consistent table to them.
@pytest.mark.parametrize("call, name", [c for c in CASES if c[0] not in ("traceparabolique", "intcarac")])
def test_dict_of_unequal_columns(designed, workdir, capsys, call, name):
    M, C = designed
    n = len(M)
    table = {k: M[k].to_numpy().copy() for k in M.columns}
    table[name] = table[name][:-1]
    # A dict has no rows of its own: the first column read sets them, and when that is the short
    # one, the next column read is the one of another length.
    message = rf"^column ('{name}' has {n - 1} values for {n}|'[\w']+' has {n} values for {n - 1}) rows$"
    before, cbefore = snapshot(table), C.copy()
    with pytest.raises(ValueError, match=message):
        CALLS[call](table, C)
    assert_unchanged(table, before)
    pd.testing.assert_frame_equal(C, cbefore)
    assert_nothing_written(workdir, capsys)


@pytest.mark.parametrize("call", ["intcarac", "ecretage", "calcP2", "calcP3", "calcConcord",
                                  "traceparabolique"])
def test_repeated_support_column(designed, workdir, capsys, call):
    M, C = designed
    C2 = pd.concat([C, C[["XX"]]], axis=1)
    before = M.copy()
    with pytest.raises(ValueError, match="^column 'XX' appears more than once$"):
        CALLS[call](M, C2)
    pd.testing.assert_frame_equal(M, before)
    assert_nothing_written(workdir, capsys)


def repeated(table, name):
    return pd.concat([table, table[[name]]], axis=1)


def shortened(table, name):
    columns = {k: table[k].to_numpy().copy() for k in table.columns}
    columns[name] = columns[name][:-1]
    return columns


@pytest.mark.parametrize("damage", [repeated, shortened])
@pytest.mark.parametrize("name", ["XX", "B", "I", "d'"])
def test_section_table_of_intcarac(designed, workdir, capsys, damage, name):
    M, C = designed
    Carac, n = damage(C, name), len(C)
    message = (f"^column '{name}' appears more than once$" if damage is repeated else
               rf"^column ('{name}' has {n - 1} values for {n}|'[\w']+' has {n} values for {n - 1}) rows$")
    before, cbefore = M.copy(), snapshot(Carac)
    with pytest.raises(ValueError, match=message):
        ms.intcarac(M, Carac)
    pd.testing.assert_frame_equal(M, before)
    assert_unchanged(Carac, cbefore)
    assert_nothing_written(workdir, capsys)


def test_a_dict_of_equal_columns_still_computes(designed, capsys):
    M, C = designed
    table = {k: M[k].to_numpy() for k in M.columns}
    ms.calcP1(M, -1.0, 18.0)
    expected = capsys.readouterr().out
    ms.calcP1(table, -1.0, 18.0)
    assert capsys.readouterr().out == expected
