import pytest

from brantel.geometrie import Segment
from brantel.ventspectral.vent import Mode
from windcase import SHAPE_COLUMNS, write_table


def row(label, base):
    """Shape row whose translations are base + 1..6 and rotations base + 7..12."""
    return [label] + [base + k for k in range(1, 13)]


def ends(segment):
    return tuple(segment.ptA), tuple(segment.ptB)


def test_fresh_mode():
    m = Mode(10.0, 2.5)
    assert list(vars(m)) == ["pul", "mas", "amo", "ains", "dept", "depr", "fgen", "fu", "fv", "fw",
                             "dsp", "sdyn", "sqst", "sent"]
    assert (m.pul, m.mas, m.amo, m.ains, m.dept, m.depr, m.fgen) == (10.0, 2.5, 0.005, 0, None, None, 0)
    assert type(m.fgen) is int and m.fu == m.fv == m.fw == []
    assert m.fu is not m.fv and m.fv is not m.fw and Mode(1, 1).fu is not m.fu
    assert Mode(pul=1.0, mas=2.0, amo=0.02).amo == 0.02
    assert not hasattr(m, "fpic")


def test_loaddef_reads_both_ends(tmp_path):
    f = tmp_path / "MODE1"
    write_table(f, SHAPE_COLUMNS, [row("E1", 0.0), row("E2", 100.0)])
    m = Mode(1.0, 1.0)
    assert m.loaddef(str(f)) is None
    assert list(m.dept) == ["E1", "E2"] and list(m.depr) == ["E1", "E2"]
    assert isinstance(m.dept["E1"], Segment)
    assert ends(m.dept["E2"]) == ((101.0, 102.0, 103.0), (104.0, 105.0, 106.0))
    assert ends(m.depr["E2"]) == ((107.0, 108.0, 109.0), (110.0, 111.0, 112.0))


def test_same_dicts_whatever_the_column_order(tmp_path):
    write_table(tmp_path / "a", SHAPE_COLUMNS, [row("E1", 0.0)])
    order = list(reversed(SHAPE_COLUMNS)) + ["EXTRA"]
    values = dict(zip(SHAPE_COLUMNS, row("E1", 0.0)))
    write_table(tmp_path / "b", order, [[values.get(c, "x") for c in order]])
    a, b = Mode(1.0, 1.0), Mode(1.0, 1.0)
    a.loaddef(str(tmp_path / "a"))
    b.loaddef(str(tmp_path / "b"))
    assert ends(a.dept["E1"]) == ends(b.dept["E1"]) and ends(a.depr["E1"]) == ends(b.depr["E1"])


def test_last_row_of_a_label_wins_and_keys_are_text(tmp_path):
    write_table(tmp_path / "m", SHAPE_COLUMNS, [row(101, 0.0), row(7, 50.0), row(101, 100.0)])
    m = Mode(1.0, 1.0)
    m.loaddef(str(tmp_path / "m"))
    assert list(m.dept) == ["101", "7"]
    assert ends(m.dept["101"])[0] == (101.0, 102.0, 103.0)
    assert ends(m.depr["101"])[1] == (110.0, 111.0, 112.0)


def test_a_second_loaddef_replaces_both_dicts(tmp_path):
    write_table(tmp_path / "one", SHAPE_COLUMNS, [row("E1", 0.0)])
    write_table(tmp_path / "two", SHAPE_COLUMNS, [row("E2", 0.0)])
    m = Mode(1.0, 1.0)
    m.loaddef(str(tmp_path / "one"))
    first = m.dept
    m.loaddef(str(tmp_path / "two"))
    assert list(m.dept) == ["E2"] and list(m.depr) == ["E2"] and list(first) == ["E1"]


@pytest.mark.parametrize(
    "missing, dept, depr",
    [("EL", [], []), ("DZB", [], []), ("RYA", ["E1"], [])],
)
def test_missing_column(tmp_path, missing, dept, depr):
    columns = [c for c in SHAPE_COLUMNS if c != missing]
    values = dict(zip(SHAPE_COLUMNS, row("E1", 0.0)))
    write_table(tmp_path / "m", columns, [[values[c] for c in columns]])
    m = Mode(1.0, 1.0)
    with pytest.raises(AttributeError, match=missing):
        m.loaddef(str(tmp_path / "m"))
    assert list(m.dept) == dept and list(m.depr) == depr


def test_missing_file_keeps_the_former_shapes(tmp_path):
    write_table(tmp_path / "m", SHAPE_COLUMNS, [row("E1", 0.0)])
    m = Mode(1.0, 1.0)
    m.loaddef(str(tmp_path / "m"))
    before = m.dept, m.depr
    with pytest.raises(FileNotFoundError):
        m.loaddef(str(tmp_path / "absent"))
    assert (m.dept, m.depr) == before
