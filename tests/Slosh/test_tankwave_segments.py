"""lecDonnees: the segment file, its division into elements, and the module's surface."""
import inspect
import io
import sys
import warnings

import numpy as np
import pytest

import brantel.Slosh.tankwave as tw
import tankwave_reference as ref
from fresh import fresh_names

TWO_SEGMENTS = "0 0 1 0 0 1 0 2 1 0\n1 0 1 1 1 0 0 1 1 0\n"


def write(tmp_path, text, name="segments.txt"):
    path = tmp_path / name
    path.write_text(text)
    return str(path)


def test_module_names_in_order_and_signatures():
    assert fresh_names("brantel.Slosh.tankwave") == ["numpy", "eqsys", "lecDonnees", "tankwave", "G_ij", "H_ij"]
    assert tw.numpy is np
    assert str(inspect.signature(tw.eqsys)) == "(D, S, A, B, C)"
    assert str(inspect.signature(tw.lecDonnees)) == "(filename)"
    assert str(inspect.signature(tw.tankwave)) == "(Elem, Cond, Perm)"
    assert str(inspect.signature(tw.G_ij)) == "(X1, Y1, X2, Y2, Xc, Yc)"
    assert all(getattr(tw, f).__doc__ is None for f in ("eqsys", "lecDonnees", "tankwave", "G_ij", "H_ij"))
    # the module's own solver, not an import of the top-level module's
    assert tw.eqsys.__module__ == "brantel.Slosh.tankwave"


def test_two_segments_worked_example(tmp_path):
    Elem, Cond, Perm = tw.lecDonnees(write(tmp_path, TWO_SEGMENTS))
    assert all(type(a) is np.ndarray and a.dtype == float for a in (Elem, Cond, Perm))
    np.testing.assert_array_equal(Elem, [[0, 0, 0.5, 0, 0.25, 0], [0.5, 0, 1, 0, 0.75, 0], [1, 0, 1, 1, 1, 0.5]])
    np.testing.assert_array_equal(Cond, [[0, 1, 0], [0, 1, 0], [1, 0, 0]])
    np.testing.assert_array_equal(Perm, [[1, 0]] * 3)


@pytest.mark.parametrize(
    "rows",
    [
        # awkward fractions: the weights of the points are numpy.linspace's, bit for bit
        [[0.1, 0.3, 7.7, -2.9, 1, 0, 0.5, 7, 1, 0], [7.7, -2.9, 3.3, 5.1, 0, 1, -0.25, 13, 0.5, 0.25]],
        # e = 1, a gap between segments, e = 0 in the middle and last, an eleventh column ignored
        [[0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 9], [2, 0, 2, 1, 0, 1, 1, 3, 1, 0, 9], [5, 5, 6, 6, 1, 1, 1, 0, 1, 0, 9],
         [2, 1, 0, 3, 1, 0, 2, 4, 0, 1, 9], [9, 9, 8, 8, 1, 1, 1, 0, 1, 1, 9]],
        # a single segment (one row): one segment, not ten of one number
        [[1e-3, 2.5, -4.75, 1.0 / 3, 1, 0, 1, 9, 1, 0]],
    ],
)
def test_division_matches_the_array_computation(tmp_path, rows):
    text = "\n".join(" ".join(repr(float(v)) for v in row) for row in rows)
    got = tw.lecDonnees(write(tmp_path, text))
    expected = ref.lecDonnees(rows)
    assert len(got[0]) == sum(int(r[7]) for r in rows)
    for g, e in zip(got, expected):
        assert g.shape == e.shape
        assert [x.hex() for x in g.ravel()] == [x.hex() for x in e.ravel()]


def test_elements_run_from_P1_to_P2_with_equal_lengths(tmp_path):
    (Elem, _, _) = tw.lecDonnees(write(tmp_path, "3 1 -1 4 1 0 0 5 1 0\n"))
    assert Elem[0, :2].tolist() == [3, 1]
    np.testing.assert_allclose(Elem[-1, 2:4], [-1, 4], rtol=0, atol=1e-15)
    np.testing.assert_allclose(np.hypot(Elem[:, 2] - Elem[:, 0], Elem[:, 3] - Elem[:, 1]), 1.0, rtol=1e-15)
    np.testing.assert_allclose(Elem[1:, :2], Elem[:-1, 2:4], rtol=0, atol=1e-15)


def test_comments_blank_lines_and_other_sources(tmp_path):
    text = "# tank section\n\n" + TWO_SEGMENTS.replace("\n", "  # bottom\n", 1) + "\n"
    from_file = tw.lecDonnees(write(tmp_path, text))
    from_lines = tw.lecDonnees(io.StringIO(text))
    from_keyword = tw.lecDonnees(filename=text.splitlines())
    for a, b, c in zip(from_file, from_lines, from_keyword):
        np.testing.assert_array_equal(a, b)
        np.testing.assert_array_equal(a, c)


@pytest.mark.parametrize("text", ["", "# only a comment\n\n"])
def test_a_file_without_segment_is_reported(tmp_path, text):
    path = write(tmp_path, text)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", UserWarning)  # numpy.loadtxt's "input contained no data"
        with pytest.raises(ValueError, match="^Le fichier ne contient aucun segment : " + path + "$"):
            tw.lecDonnees(path)


@pytest.mark.parametrize("count", ["-1", "2.5", "nan", "inf"])
def test_element_counts_that_are_not_whole_numbers_are_rejected(tmp_path, count):
    text = TWO_SEGMENTS + f"1 1 0 1 1 0 0 {count} 1 0\n"
    with pytest.raises(ValueError, match=r"^Nombre d'éléments invalide pour le segment 2 : " + count):
        tw.lecDonnees(write(tmp_path, text))


def test_element_counts_whose_sum_is_too_large_are_rejected(tmp_path):
    # Each count is valid alone; together 4,096 of 2**52 - 1 and one of 4,112 make 2**64 + 16,
    # which wrapped around to 16 when the tables were sized.
    big = "0 0 1 0 0 1 0 4503599627370495 1 0\n"
    text = big * 4096 + "0 0 1 0 0 1 0 4112 1 0\n"
    with pytest.raises(ValueError, match=r"^Nombre d'éléments invalide pour le segment 1 : 4503599627370495\.0$"):
        tw.lecDonnees(write(tmp_path, text))


@pytest.mark.parametrize(
    "text, error, message",
    [
        ("0 0 1 0 0\n1 1 1 1 1\n", IndexError, "index 7 is out of bounds for axis 1 with size 5"),
        # ten rows of one number are not one segment of ten
        ("".join(f"{k}\n" for k in (0, 0, 1, 0, 1, 0, 0, 2, 1, 0)), IndexError,
         "index 7 is out of bounds for axis 1 with size 1"),
        ("0 0 1 0 0 1 0 2 1\n1 1 1 1 1 1 1 1 1\n", IndexError, "index 9 is out of bounds for axis 1 with size 9"),
        ("0 0 1 0 0 1 0 2 1 0\n1 0 1\n", ValueError, None),
        ("0 0 1 0 0 1 0 2 1 zero\n", ValueError, None),
    ],
)
def test_malformed_files_raise_numpy_errors(tmp_path, text, error, message):
    with pytest.raises(error) as info:
        tw.lecDonnees(write(tmp_path, text))
    if message:
        assert str(info.value) == message


def test_missing_file(tmp_path):
    with pytest.raises(FileNotFoundError):
        tw.lecDonnees(str(tmp_path / "absent.txt"))


def test_argument_errors_are_the_interpreters():
    with pytest.raises(TypeError, match=r"lecDonnees\(\) missing 1 required positional argument: 'filename'"):
        tw.lecDonnees()
    with pytest.raises(TypeError, match=r"G_ij\(\) takes 6 positional arguments but 7 were given"):
        tw.G_ij(1, 2, 3, 4, 5, 6, 7)
    with pytest.raises(TypeError, match=r"tankwave\(\) got an unexpected keyword argument 'elem'"):
        tw.tankwave(elem=1, Cond=2, Perm=3)
