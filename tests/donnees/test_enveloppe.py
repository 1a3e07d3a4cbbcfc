import gzip
import inspect
import io
import math

import numpy as np
import pandas as pd
import pytest

from brantel.donnees.enveloppe import Envel
from fresh import fresh_names
from full_disk import fails_halfway, folder_state

LEVELS = ["EL", "NO", "CR"]


def table(rows, columns=("VAL", "M")):
    """A table indexed by (EL, NO, CR) from rows (EL, NO, CR, values...)."""
    frame = pd.DataFrame([list(r) for r in rows], columns=LEVELS + list(columns))
    return frame.set_index(LEVELS)


def envel(rows, columns=("VAL", "M")):
    return Envel(tab=table(rows, columns))


def rows_of(e):
    """{(EL, NO, CR): (values...)} with missing values as None, in table order."""
    return [(key, tuple(None if pd.isna(v) else v for v in values))
            for key, values in zip(e.table.index, e.table.itertuples(index=False))]


# --- construction, text, file round trip ---------------------------------------------------

def test_read_from_file_with_blanks_around_separators(tmp_path):
    path = tmp_path / "a.csv"
    path.write_text("VAL ; EL ;NO; CR ; M\n10 ; E1 ; N1 ; 1 ; 3.5\n-4;E1;N1;-1;2\n")
    e = Envel(str(path))
    assert list(e.table.index.names) == LEVELS and list(e.table.columns) == ["VAL", "M"]
    assert rows_of(e) == [(("E1", "N1", 1), (10, 3.5)), (("E1", "N1", -1), (-4, 2.0))]


def test_table_given_is_shared_and_default_is_none():
    df = table([("E1", "N1", 1, 10.0, 1.0)])
    e = Envel(tab=df)
    assert e.table is df
    df.loc[("E1", "N1", 1), "VAL"] = 99.0
    assert e.table.loc[("E1", "N1", 1), "VAL"] == 99.0
    assert Envel().table is None and str(Envel()) == "None"
    assert str(e) == str(df)


def test_file_wins_over_table(tmp_path):
    path = tmp_path / "a.csv"
    table([("E1", "N1", 1, 1.0, 2.0)]).to_csv(path, sep=";")
    assert Envel(str(path), tab=table([("X", "Y", 2, 0.0, 0.0)])).table.index.tolist() == [("E1", "N1", 1)]


@pytest.mark.parametrize("header, error", [("EL;NO;VAL", KeyError), (None, FileNotFoundError)])
def test_construction_errors(tmp_path, header, error):
    path = tmp_path / "a.csv"
    if header:
        path.write_text(header + "\n1;2;3\n")
    with pytest.raises(error):
        Envel(str(path))


@pytest.mark.parametrize("sep", [";", "\t"])
def test_write_then_read_back(tmp_path, sep):
    a = envel([("E1", "N1", 1, 10.5, np.nan), (2, 7, -1, -1e-05, 4.0), ("E2", "N1", 0, 0.0, 1.0)])
    path = tmp_path / "env.csv"
    written = a.write(str(path)) if sep == ";" else a.write(str(path), sep=sep)  # ";" is the default
    assert written is None
    text = path.read_text().splitlines()
    assert text[0] == sep.join(LEVELS + ["VAL", "M"])
    assert text[1] == sep.join(["E1", "N1", "1", "10.5", ""])
    back = Envel(str(path), sep=" *; *" if sep == ";" else sep)
    assert rows_of(back) == [(("E1", "N1", 1), (10.5, None)), (("2", "7", -1), (-1e-05, 4.0)),
                             (("E2", "N1", 0), (0.0, 1.0))]
    by_pandas = pd.read_csv(path, sep=sep, index_col=[0, 1, 2])
    assert by_pandas.equals(back.table)


# --- sum, difference, scaling, product ------------------------------------------------------

def test_sum_aligns_on_keys_and_columns():
    a = envel([("E1", "N1", 1, 10.0, 3.0), ("E1", "N2", 1, 5.0, 1.0)])
    b = Envel(tab=table([("E1", "N1", 1, 2.0, 0.5)], columns=("VAL", "T")))
    s = a + b
    assert isinstance(s, Envel) and s is not a and s is not b
    assert list(s.table.columns) == ["M", "T", "VAL"]
    assert rows_of(s) == [(("E1", "N1", 1), (None, None, 12.0)), (("E1", "N2", 1), (None, None, None))]
    assert a.table.loc[("E1", "N1", 1), "VAL"] == 10.0  # operands unchanged


@pytest.mark.parametrize(
    "factor, expected",
    [
        (-2, [(("E1", "N1", -1), (-20, -6)), (("E1", "N1", 2), (8, -2))]),
        (2, [(("E1", "N1", 1), (20, 6)), (("E1", "N1", -2), (-8, 2))]),
        (0, [(("E1", "N1", 1), (0, 0)), (("E1", "N1", -2), (0, 0))]),
        (-0.5, [(("E1", "N1", -1), (-5.0, -1.5)), (("E1", "N1", 2), (2.0, -0.5))]),
    ],
)
def test_scaling_by_a_number_on_either_side(factor, expected):
    a = envel([("E1", "N1", 1, 10, 3), ("E1", "N1", -2, -4, 1)])
    for scaled in (factor * a, a * factor):
        assert isinstance(scaled, Envel) and scaled is not a
        assert rows_of(scaled) == expected
    assert rows_of(a) == [(("E1", "N1", 1), (10, 3)), (("E1", "N1", -2), (-4, 1))]


def test_difference_pairs_maximum_with_minimum():
    a = envel([("E1", "N1", 1, 10.0, 1.0)])
    b = envel([("E1", "N1", -1, -4.0, 2.0), ("E1", "N1", 1, 6.0, 5.0)])
    d = a - b
    assert rows_of(d) == [(("E1", "N1", -1), (None, None)), (("E1", "N1", 1), (14.0, -1.0))]


def test_product_of_two_envelopes_is_term_by_term():
    a = envel([("E1", "N1", 1, 10.0, 3.0), ("E1", "N1", -1, -2.0, 4.0)])
    b = envel([("E1", "N1", 1, 0.5, 2.0), ("E2", "N1", 1, 1.0, 1.0)])
    p = a * b
    assert p is not a and isinstance(p, Envel)
    assert rows_of(p) == [(("E1", "N1", -1), (None, None)), (("E1", "N1", 1), (5.0, 6.0)),
                          (("E2", "N1", 1), (None, None))]
    assert p.table.sum().tolist() == [5.0, 6.0]  # the scalar product, as the docstring says


@pytest.mark.parametrize(
    "operation, error",
    [
        (lambda a: a + 1, AttributeError),
        (lambda a: a - 1, AttributeError),
        (lambda a: 1 + a, TypeError),
        (lambda a: 1 - a, TypeError),
        (lambda a: a.env(1), AttributeError),
    ],
)
def test_operand_errors(operation, error):
    with pytest.raises(error):
        operation(envel([("E1", "N1", 1, 1.0, 1.0)]))


# --- envelope ---------------------------------------------------------------------------------

def independent_envelope(*frames):
    """Per key, the whole row with the largest VAL among CR >= 0 rows (first table first on equal
    values), then the one with the smallest VAL among CR <= 0 rows; each block in key order."""
    rows = [(key, values) for f in frames for key, values in zip(f.index, f.itertuples(index=False))]
    out = []
    for keep, better in ((lambda cr: cr >= 0, lambda v, w: v > w), (lambda cr: cr <= 0, lambda v, w: v < w)):
        best = {}
        for key, values in rows:
            if keep(key[2]) and (key not in best or better(values[0], best[key][0])):
                best[key] = values
        out += [(key, tuple(best[key])) for key in sorted(best)]
    return out


def test_envelope_of_the_examples():
    a = envel([("E1", "N1", 1, 10.0, 1.0), ("E1", "N1", -1, -3.0, 2.0), ("E2", "N1", 0, 4.0, 3.0)])
    b = envel([("E1", "N1", 1, 12.0, 5.0), ("E1", "N1", -1, -5.0, 6.0), ("E2", "N1", 0, -1.0, 7.0),
               ("E3", "N1", 2, 1.0, 8.0)])
    e = a.env(b)
    assert rows_of(e) == [
        (("E1", "N1", 1), (12.0, 5.0)),
        (("E2", "N1", 0), (4.0, 3.0)),
        (("E3", "N1", 2), (1.0, 8.0)),
        (("E1", "N1", -1), (-5.0, 6.0)),
        (("E2", "N1", 0), (-1.0, 7.0)),
    ]
    assert list(e.table.columns) == ["VAL", "M"] and list(e.table.index.names) == LEVELS
    assert rows_of(Envel.env(a, b)) == rows_of(e) == rows_of(a.env(b, "ignored", 3))


def test_envelope_blocks_in_key_order_whatever_the_input_order():
    rng = np.random.default_rng(7)
    keys = [(el, no, cr) for el in ("E2", "E1") for no in ("N2", "N1") for cr in (2, -2, 1, 0, -1)]
    a_rows = [(*k, *rng.normal(size=3)) for k in keys if rng.random() < 0.8]
    b_rows = [(*k, *rng.normal(size=3)) for k in reversed(keys) if rng.random() < 0.8]
    a, b = envel(a_rows, ("VAL", "M", "N")), envel(b_rows, ("VAL", "M", "N"))
    assert rows_of(a.env(b)) == independent_envelope(a.table, b.table)


def test_envelope_takes_the_whole_row_of_the_extreme():
    # b holds the maximum but has no M: M stays missing rather than coming from a's row.
    a = envel([("E1", "N1", 1, 10.0, 1.0), ("E1", "N1", -1, -3.0, np.nan)])
    b = envel([("E1", "N1", 1, 12.0, np.nan), ("E1", "N1", -1, -5.0, 6.0)])
    assert rows_of(a.env(b)) == [(("E1", "N1", 1), (12.0, None)), (("E1", "N1", -1), (-5.0, 6.0))]


def test_envelope_equal_extremes_take_the_first_table():
    a = envel([("E1", "N1", 1, 10.0, 1.0), ("E1", "N1", -1, -3.0, 1.0)])
    b = envel([("E1", "N1", 1, 10.0, 2.0), ("E1", "N1", -1, -3.0, 2.0)])
    assert rows_of(a.env(b)) == [(("E1", "N1", 1), (10.0, 1.0)), (("E1", "N1", -1), (-3.0, 1.0))]
    assert rows_of(b.env(a)) == [(("E1", "N1", 1), (10.0, 2.0)), (("E1", "N1", -1), (-3.0, 2.0))]


def test_envelope_missing_value_sorts_last():
    a = envel([("E1", "N1", 1, np.nan, 1.0)])
    b = envel([("E1", "N1", 1, -7.0, 2.0)])
    assert rows_of(a.env(b)) == [(("E1", "N1", 1), (-7.0, 2.0))]


def test_envelope_leaves_operands_unchanged():
    a = envel([("E1", "N1", 1, 10.0, 1.0)])
    b = envel([("E1", "N1", 1, 12.0, 2.0)])
    before = (a.table.copy(), b.table.copy())
    a.env(b)
    assert a.table.equals(before[0]) and b.table.equals(before[1])


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda a: a.env(), IndexError, "tuple index out of range"),
        (lambda a: Envel.env(a), IndexError, "tuple index out of range"),
        (lambda a: a.env(b=a), TypeError, "Envel.env() got an unexpected keyword argument 'b'"),
    ],
)
def test_envelope_argument_errors(call, error, message):
    with pytest.raises(error) as raised:
        call(envel([("E1", "N1", 1, 1.0, 1.0)]))
    assert str(raised.value) == message


def test_envelope_needs_val():
    a = Envel(tab=table([("E1", "N1", 1, 1.0, 1.0)], columns=("X", "M")))
    with pytest.raises(KeyError):
        a.env(a)


# --- module surface ------------------------------------------------------------------------------

def test_module_names_signatures_and_docstrings():
    assert fresh_names("brantel.donnees.enveloppe") == ["pandas", "Envel"]
    import brantel.donnees.enveloppe as module

    assert module.pandas is pd
    assert str(inspect.signature(Envel)) == "(file=None, tab=None, sep=' *; *')"
    assert str(inspect.signature(Envel.write)) == "(self, file, sep=';')"
    assert str(inspect.signature(Envel.env)) == "(*args)"
    docs = {
        "__add__": "Somme de deux enveloppes",
        "__sub__": "Différence",
        "__rmul__": "Multiplication d'un scalaire avec un vecteur",
        "__mul__": "Multiplication des coordonnées terme à terme\n"
                   "        Pour avoir le produit scalaire, il faut prendre la somme (sum) du résultat",
        "env": "Enveloppe",
        "__init__": None,
        "__str__": None,
        "write": None,
    }
    for name, doc in docs.items():
        assert getattr(Envel, name).__doc__ == doc, name
    for name in ("__add__", "__sub__", "__rmul__", "__mul__"):
        assert str(inspect.signature(getattr(Envel, name))) == "(a, b)"
    assert Envel.__doc__ is None and Envel.__bases__ == (object,)


def test_results_are_made_through_the_module_name(monkeypatch):
    import brantel.donnees.enveloppe as module

    class Marked(Envel):
        pass

    monkeypatch.setattr(module, "Envel", Marked)
    a = Marked(tab=table([("E1", "N1", 1, 1.0, 1.0)]))
    assert all(type(r) is Marked for r in (a + a, a - a, 2 * a, a * a, a.env(a)))


@pytest.mark.parametrize("rebound", ["subclass", "factory"])
def test_product_tells_envelopes_from_numbers_whatever_the_module_name_holds(monkeypatch, rebound):
    import brantel.donnees.enveloppe as module

    made = []

    class Marked(Envel):
        def __init__(self, *args, **kwargs):
            made.append(self)
            super().__init__(*args, **kwargs)

    def factory(tab):
        made.append(tab)
        return Envel(tab=tab)

    a = envel([("E1", "N1", 1, 3.0, 2.0)])  # made before the name is rebound
    monkeypatch.setattr(module, "Envel", Marked if rebound == "subclass" else factory)
    assert rows_of(a * a) == [(("E1", "N1", 1), (9.0, 4.0))]
    assert rows_of(a * -1) == [(("E1", "N1", -1), (-3.0, -2.0))]
    assert len(made) == 2  # results still go through the name


def test_write_failing_halfway_keeps_the_previous_file(tmp_path, monkeypatch):
    a = envel([("E1", "N1", 1, 10.5, 2.0)])
    a.write(str(tmp_path / "env.csv"))
    before = folder_state(tmp_path)
    fails_halfway(monkeypatch, pd.DataFrame, "to_csv")
    with pytest.raises(OSError, match="No space left on device"):
        a.write(tmp_path / "env.csv")
    assert folder_state(tmp_path) == before  # the previous file whole, no temporary left


@pytest.mark.parametrize("name, opened", [("env.csv.gz", "gzip"), ("env.csv", "plain")])
def test_write_keeps_what_the_file_name_means(tmp_path, name, opened):
    a = envel([("E1", "N1", 1, 10.5, 2.0)])
    a.write(str(tmp_path / name))
    assert [p.name for p in tmp_path.iterdir()] == [name]
    raw = (tmp_path / name).read_bytes()
    text = (gzip.decompress(raw) if opened == "gzip" else raw).decode()
    assert text.splitlines()[1] == "E1;N1;1;10.5;2.0"
    buffer = io.StringIO()
    assert a.write(buffer) is None and buffer.getvalue() == text
