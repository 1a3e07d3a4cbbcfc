import inspect
import math
import re

import pytest

import brantel.tabread as tabread
from fresh import fresh_names


def write(tmp_path, text, name="data.txt"):
    path = tmp_path / name
    path.write_text(text)
    return str(path)


def reference(text):
    """The reading written out in Python: strip, split on one blank or tab, join pending labels."""
    data = []
    for line in text.splitlines(keepends=True):
        lst = re.split(" |\t", line.strip())
        if len(lst) < 2:
            continue
        lu, etiquette = {}, []
        for word in lst:
            try:
                value = float(word)
            except ValueError:
                etiquette.append(word)
            else:
                lu["".join(etiquette)] = value
                etiquette = []
        data.append(lu)
    return data


@pytest.mark.parametrize(
    "line, record",
    [
        ("A 1 B 2", {"A": 1.0, "B": 2.0}),
        ("Poids propre 12.5", {"Poidspropre": 12.5}),
        ("A 1 B", {"A": 1.0}),  # a trailing label is dropped
        ("1 A 2", {"": 1.0, "A": 2.0}),
        ("A 1 2", {"A": 1.0, "": 2.0}),
        ("A 1 A 2", {"A": 2.0}),  # a repeated key keeps its last value
        ("A  1", {"A": 1.0}),  # the empty item between two blanks is an empty label
        ("A  B", {}),  # three items, no number: an empty record
        ("L 10 m H 3", {"L": 10.0, "mH": 3.0}),
        ("A\t1 B\t2", {"A": 1.0, "B": 2.0}),
        ("\t A 1 \t", {"A": 1.0}),  # white space around the line never makes an item
        ("a -1.5e3 b +2 c 1_000 d INF e Infinity", {"a": -1500.0, "b": 2.0, "c": 1000.0, "d": math.inf, "e": math.inf}),
        ("x 1,5 y 2", {"x1,5y": 2.0}),  # a decimal comma is a label
        ("u\u00a0v 1", {"u\u00a0v": 1.0}),  # only the blank and the tab separate items
    ],
)
def test_records_of_one_line(tmp_path, line, record):
    assert tabread.opendata(write(tmp_path, line + "\n")) == [record]


def test_nan_is_a_number(tmp_path):
    [record] = tabread.opendata(write(tmp_path, "a nan b NaN\n"))
    assert list(record) == ["a", "b"] and all(math.isnan(v) for v in record.values())


def test_file_in_order_with_short_lines_skipped(tmp_path):
    text = "Titre\n\nA 1\n12\n   \nB 2 C 3\nX Y\nÉpaisseur 0.25 m\n"
    data = tabread.opendata(write(tmp_path, text))
    assert data == reference(text)
    assert data == [{"A": 1.0}, {"B": 2.0, "C": 3.0}, {}, {"Épaisseur": 0.25}]
    assert all(type(v) is float for record in data for v in record.values())


def test_empty_file(tmp_path):
    assert tabread.opendata(write(tmp_path, "")) == []


def test_file_without_final_line_end_and_windows_line_ends(tmp_path):
    path = tmp_path / "crlf.txt"
    path.write_bytes(b"A 1\r\nB 2")
    assert tabread.opendata(str(path)) == [{"A": 1.0}, {"B": 2.0}]


def test_missing_file_and_undecodable_bytes(tmp_path):
    with pytest.raises(FileNotFoundError):
        tabread.opendata(str(tmp_path / "absent.txt"))
    path = tmp_path / "bad.txt"
    path.write_bytes(b"A 1\n\xff\xfe 2\n")
    with pytest.raises(UnicodeDecodeError):
        tabread.opendata(str(path))


@pytest.mark.parametrize(
    "value, expected",
    [("1", True), (" 2.5 ", True), ("-inf", True), ("1_0", True), ("1,5", False), ("", False), ("abc", False),
     (3, True), (b"7", True), ("1e", False)],
)
def test_is_number(value, expected):
    assert tabread.is_number(value) is expected


@pytest.mark.parametrize("value", [None, [1], object()])
def test_is_number_passes_other_errors_on(value):
    with pytest.raises(TypeError):
        tabread.is_number(value)


def test_is_number_is_looked_up_at_each_word(tmp_path, monkeypatch):
    seen = []

    def only_ints(s):
        seen.append(s)
        return s.isdigit()

    monkeypatch.setattr(tabread, "is_number", only_ints)
    assert tabread.opendata(write(tmp_path, "A 1 B 2.5 C 3\n")) == [{"A": 1.0, "B2.5C": 3.0}]
    assert seen == ["A", "1", "B", "2.5", "C", "3"]
    monkeypatch.delattr(tabread, "is_number")
    with pytest.raises(NameError, match="name 'is_number' is not defined"):
        tabread.opendata(write(tmp_path, "A 1\n"))


def test_is_number_error_reaches_the_caller(tmp_path, monkeypatch):
    def broken(s):
        raise RuntimeError("boom")

    monkeypatch.setattr(tabread, "is_number", broken)
    with pytest.raises(RuntimeError, match="boom"):
        tabread.opendata(write(tmp_path, "A 1\n"))


def test_module_surface():
    assert fresh_names("brantel.tabread") == ["re", "is_number", "opendata"]
    assert tabread.re is re
    assert tabread.is_number.__doc__ is None
    assert tabread.opendata.__doc__ == " Routine pour lire des fichiers quelconques dans le format TXT NOMBRE TXT NOMBRE ..."
    assert str(inspect.signature(tabread.opendata)) == "(filename)"
    assert str(inspect.signature(tabread.is_number)) == "(s)"


def test_arguments_by_keyword_and_wrong_counts(tmp_path):
    assert tabread.opendata(filename=write(tmp_path, "A 1\n")) == [{"A": 1.0}]
    assert tabread.is_number(s="1") is True
    with pytest.raises(TypeError, match=r"opendata\(\) missing 1 required positional argument: 'filename'"):
        tabread.opendata()
    with pytest.raises(TypeError, match=r"is_number\(\) takes 1 positional argument but 2 were given"):
        tabread.is_number("1", "2")
