"""abc and pivot: planes through two (height, strain) points and the fans about each pivot."""
import pytest

import brantel.section.cara as cara


def test_abc():
    r = cara.abc([0.5, 0.05], [-0.0035, 0.01])
    assert r == pytest.approx([0, -0.03, 1.15e-2], rel=1e-13) and type(r[0]) is int
    assert cara.abc(yd=(2, 0), epsd=(1, -1)) == [0, 1.0, -1.0]
    with pytest.raises(ZeroDivisionError):
        cara.abc([1, 1], [0, 1])


@pytest.mark.parametrize("yd, epsd, message", [
    # epsd[0] - epsd[1] comes before any item of yd is read
    ([1], ["a", 1], r"for -: 'str' and 'int'"),
    # ... and before yd[0] - yd[1]
    (["a", 1], [1, "b"], r"for -: 'int' and 'str'"),
])
def test_abc_meets_failures_in_the_order_of_its_formula(yd, epsd, message):
    with pytest.raises(TypeError, match=message):
        cara.abc(yd, epsd)


def test_pivot_documentation():
    assert cara.pivot.__doc__ == "y, esp liste des altitudes et des\n    déformations limites"


def fans(y, eps, nb=75):
    ptsdiag, description = cara.pivot(y, eps, nb)
    assert type(ptsdiag) is list and type(description) is list and len(ptsdiag) == len(description)
    return {tuple(d): s for d, s in zip(description, ptsdiag)}


def test_every_line_admissible():
    got = fans([0, 1, 2], [-1, 1, -1], 3)
    assert got == {
        (0, -1): [[0.0, -1.0], [1.0, -1.0], [2.0, -1.0]],
        (1, 1): [[-2.0, 3.0], [0.0, 1.0], [2.0, -1.0]],
        (2, -1): [[-2.0, 3.0], [-1.0, 1.0], [0.0, -1.0]],
    }
    for (y, eps), series in got.items():  # every plane passes through its pivot
        assert all(b * y + c == pytest.approx(eps) for b, c in series)


def test_a_line_violating_a_lower_bound_is_rejected():
    got = fans([0, 1, 2], [-1, -2, -1], 4)
    assert got[(0, -1)] == [[0.0, -1.0]] * 4
    # (1, -2) has no admissible line: it gets no fan rather than another pivot's lines.
    assert (1, -2) not in got and set(got) == {(0, -1), (2, -1)}


def test_pivots_follow_the_iteration_order_of_the_set():
    y, eps = [0.3, -0.2, 0.25, -0.5, 0.1], [0.0035, -0.01, 0.0035, -0.01, 0.0]
    _, description = cara.pivot(y, eps, 5)
    assert description == [list(p) for p in set(zip(y, eps))]


@pytest.mark.parametrize("y,eps", [([0.0, 1.0], [-0.001, 0.002]), ([0.5, -0.5], [0.0035, -0.01])])
def test_two_points_repeat_their_line(y, eps):
    got = fans(y, eps, 3)
    line = cara.abc(y, eps)[1:]
    for series in got.values():
        assert series == [pytest.approx(line, rel=1e-12)] * 3


def test_zero_strain_bounds_nothing_and_same_heights_never_pair():
    got = fans([0.0, 1.0, 0.5], [-1.0, -1.0, 0.0], 2)
    assert set(got) == {(0.0, -1.0), (1.0, -1.0), (0.5, 0.0)}
    # Two points at one height, with a third elsewhere: each pairs only with the third.
    got = fans([0.0, 0.0, 1.0], [-1.0, 1.0, -1.0], 2)
    assert got[(0.0, -1.0)] == [[0.0, -1.0], [0.0, -1.0]]
    assert got[(0.0, 1.0)] == [[-2.0, 1.0], [-2.0, 1.0]]


def test_counts():
    assert all(len(s) == 75 for s in fans([0, 1, 2], [-1, 1, -1]).values())
    two = fans([0, 1, 2], [-1, 1, -1], 2)
    assert two[(1, 1)] == [[-2.0, 3.0], [2.0, -1.0]]
    assert fans([0, 1, 2], [-1, 1, -1], 0) == {(0, -1): [], (1, 1): [], (2, -1): []}
    with pytest.raises(ZeroDivisionError):
        cara.pivot([0, 1], [-1, 1], 1)
    assert cara.pivot([0, 0], [1, 2], 1) == ([], [])  # no line at all: nothing to divide
    assert set(fans([0, 1, 0, 1], [-1, 1, -1, 1], 2)) == {(0, -1), (1, 1)}  # pairs count once
    assert set(fans([0, 1, 2], [-1, 1], 2)) == {(0, -1), (1, 1)}  # the shorter list ends the zip


def test_abc_is_looked_up_by_name(monkeypatch):
    calls = []
    original = cara.abc
    monkeypatch.setattr(cara, "abc", lambda yd, epsd: calls.append((yd, epsd)) or original(yd, epsd))
    fans([0, 1, 2], [-1, 1, -1], 2)
    assert len(calls) == 6 and all(type(a) is list and type(b) is list for a, b in calls)


def test_unhashable_items_fail():
    with pytest.raises(TypeError):
        cara.pivot([[0], [1]], [-1, 1])
