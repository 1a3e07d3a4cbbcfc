"""Worked values of the laws, computed by hand, with the result types the laws promise."""
import math

import pytest

import brantel.section.lois as lois

CONCRETE = [getattr(lois, n + s) for n in ("paraboleRect", "Sargin") for s in ("", "_p1", "_p2", "_p3")]


@pytest.mark.parametrize("f", CONCRETE, ids=lambda f: f.__name__)
@pytest.mark.parametrize("eps", [0.0, -0.0, 0, -0.001, -1e300])
def test_concrete_laws_give_the_integer_zero_in_tension(f, eps):
    # Whatever the other arguments, even those that would divide by zero.
    for params in [(30, 0.002, 2), (30, 0, 2), (30, 0.002, -1)]:
        r = f(eps, *params)
        assert r == 0 and type(r) is int


@pytest.mark.parametrize(
    "name,args,expected",
    [
        ("paraboleRect", (0.001,), 22.5),
        ("paraboleRect", (0.002,), 30.0),  # eps = ec takes the parabola: a float
        ("paraboleRect_p1", (0.002,), 0.04),
        ("paraboleRect_p2", (0.002,), 3e-5),
        ("paraboleRect_p3", (0.002,), 1.6e-8),
        ("paraboleRect_p1", (0.003,), 0.07),
        ("paraboleRect_p1", (0.002, 30, 0.002, 1), 30 * 0.002 * 1 / 2),  # fc·ec·n/(n+1)
        ("paraboleRect", (0.0015, 30, 0.002, 1), 22.5),  # n = 1: a straight rise
        ("Sargin", (0.002, 30, 0.002, 1.5), 30.0),
        ("Sargin", (0.002, 38, 0.0023 * 0 + 0.002, 3.7), 38.0),
        ("Sargin", (0.001, 30, 0.0022, 1.5), 30 * (1.5 / 2.2 - 1 / 2.2**2) / (1 - 0.5 / 2.2)),
        ("Sargin", (0.004, 30, 0.0022, 1.5), 30 * (1.5 * 4 / 2.2 - (4 / 2.2) ** 2) / (1 - 0.5 * 4 / 2.2)),
        ("ElastoPlastique", (0.001,), 210.0),
        ("ElastoPlastique", (-0.001,), -210.0),
        ("ElastoPlastique", (0.01,), 345.0),
        ("ElastoPlastique", (-0.01,), -345.0),
        ("ElastoPlastique", (345 / 210000.0,), 345.0),  # the elastic test is strict
        ("ElastoPlastique", (0.01, -345), 345.0),
        ("ElastoPlastique", (0.001, 345, -210000.0), 210.0),
        ("ElastoPlastique_p1", (0.01,), 345 * 0.01 - 0.5 * 345 * 345 / 210000),
        ("ElastoPlastique_p1", (-0.01,), 345 * 0.01 - 0.5 * 345 * 345 / 210000),
        ("ElastoPlastique_p2", (-0.01,), -(345 * 1e-4 / 2 - 0.5 * 345 * 345 / 210000 * 0.01 + 345 * (345 / 210000) ** 2 / 6)),
        ("ElastoPlastique_p3", (0.01,), 4.4818531e-05),
        ("Elasto2", (0.001, 400, -300), 210.0),
        ("Elasto2", (0.01, 400, -300), 400.0),
        ("Elasto2", (-0.01, 400, -300), -300.0),
        ("Elasto2", (-0.01, -300, 400), -300.0),
        ("Elasto2", (0.01, -345), 345.0),
        ("Elasto2", (-0.01, -345), -345.0),
        ("Elasto2_p1", (0.0, 400, -300), 0.5 * 210000 * (50 / 210000) ** 2),  # 0.5·E·eps0², not zero
        ("plastique", (1e-6, 345), 210.0),
        ("plastique", (345 / 210000000.0, 345), 345.0),
        ("plastique", (0.01, 345), 345 - (0.01 - 345 / 2.1e8) * 345 / (0.045 - 345 / 2.1e8)),
        ("plastique", (-0.01, 345), -345 + (0.01 - 345 / 2.1e8) * 345 / (0.045 - 345 / 2.1e8)),
        ("plastique", (0.045, 345), 0.0),
        ("plastique", (0.05, 345), -38.3),
        ("plastique", (0.045, 345, 210000000.0, 1.25), 1.25 * 345),
        ("lin", (0.001,), 210.0),
        ("lin_p1", (0.001, 210000.0), 0.105),
        ("lin_p2", (0.001, 210000.0), 3.5e-5),
        ("lin_p3", (0.001, 210000.0), 8.75e-9),
        ("lin_p1", (2, 3), 6.0),
        ("lin_p2", (2, 3), 4.0),
        ("lin_p3", (2, 3), 2.0),
    ],
)
def test_worked_values(name, args, expected):
    r = getattr(lois, name)(*args)
    assert type(r) is float
    assert r == pytest.approx(expected, rel=1e-3 if expected == -38.3 else 1e-7, abs=1e-12)


def test_values_that_keep_their_type():
    assert lois.paraboleRect(0.003) == 30 and type(lois.paraboleRect(0.003)) is int
    fc = 31.5
    assert lois.paraboleRect(0.003, fc) is fc  # fc itself, not a copy
    assert lois.lin(2, 3) == 6 and type(lois.lin(2, 3)) is int
    assert lois.plastique(-1, 345000000, 210000000) == -210000000
    assert type(lois.plastique(-1, 345000000, 210000000)) is int
    assert lois.plastique(0.01, 345, 210000000) == pytest.approx(lois.plastique(0.01, 345))
    for f in (lois.ElastoPlastique, lois.ElastoPlastique_p1, lois.ElastoPlastique_p2, lois.ElastoPlastique_p3):
        assert f(0.0) == 0.0 and type(f(0.0)) is float


def test_elasto2_with_its_defaults_is_elastoplastique():
    for eps in (-0.02, -0.001, 0.0, 0.0007, 345 / 210000.0, 0.003):
        for order in ("", "_p1", "_p2", "_p3"):
            assert getattr(lois, "Elasto2" + order)(eps) == getattr(lois, "ElastoPlastique" + order)(eps)


def test_sargin_with_k_2_is_the_parabola():
    for eps in (0.0005, 0.001, 0.0017, 0.002):
        assert lois.Sargin(eps, 30, 0.002, 2) == pytest.approx(lois.paraboleRect(eps, 30, 0.002, 2), rel=1e-12)
    assert lois.Sargin(0.003, 30, 0.002, 2) == pytest.approx(30 * (2 * 1.5 - 1.5**2))  # falling past ec
    assert lois.Sargin(0.004, 30, 0.002, 2) == 0.0


@pytest.mark.parametrize(
    "name,args,error",
    [
        ("Sargin", (0.001, 30, 0, 1.5), ZeroDivisionError),
        ("Sargin_p3", (0.001, 30, 0, 1.5), ZeroDivisionError),
        ("Sargin_p1", (0.001, 30, 0.002, 2), ZeroDivisionError),
        ("Sargin_p2", (0.001, 30, 0.002, 2.0), ZeroDivisionError),
        ("Sargin_p3", (0.001, 30, 0.002, 2), ZeroDivisionError),
        ("Sargin", (0.0044, 30, 0.0022, 1.5), ZeroDivisionError),  # 1 + (k-2)·nu = 0
        ("Sargin_p1", (0.0044, 30, 0.0022, 1.5), ValueError),
        ("Sargin_p2", (0.002, 30, 0.002, 1), ValueError),
        ("Sargin_p3", (0.005, 30, 0.0022, 1.5), ValueError),  # 1 + (k-2)·nu < 0
        ("paraboleRect_p1", (0.001, 30, 0.002, -1), ZeroDivisionError),
        ("paraboleRect_p2", (0.003, 30, 0.002, -2), ZeroDivisionError),
        ("paraboleRect_p3", (0.001, 30, 0.002, -3), ZeroDivisionError),
        ("paraboleRect", (0.002, 30, 0.002, -0.5), ZeroDivisionError),  # 0 to a negative power
        ("ElastoPlastique_p2", (0.001, 345, 0), ZeroDivisionError),
        ("Elasto2_p3", (0.001, 345, None, 0.0), ZeroDivisionError),
        ("ElastoPlastique_p3", (0.001, 0), ZeroDivisionError),  # fy = 0
        ("Elasto2_p3", (0.001, 300, 300), ZeroDivisionError),  # equal plateaus
        ("plastique", (0.001, 345, 0), ZeroDivisionError),
        ("plastique", (0.05, 0.045 * 210000000.0), ZeroDivisionError),
        ("lin_p1", (1e200,), OverflowError),
        ("lin", ("a", 2.5), TypeError),
        ("ElastoPlastique", (0.001, "345"), TypeError),
        ("Elasto2", (0.001, 400, -300, None), TypeError),
    ],
)
def test_failures_are_the_interpreters(name, args, error):
    with pytest.raises(error):
        getattr(lois, name)(*args)


def test_sargin_beyond_its_pole():
    # k < 2: the law goes on past 1 + (k-2)·nu = 0 while its primitives leave the domain of log.
    assert lois.Sargin(0.004, 30, 0.0022, 1.5) == pytest.approx(-191, rel=2e-3)
    assert lois.Sargin(0.005, 30, 0.0022, 1.5) > 300
    assert math.isfinite(lois.Sargin_p3(0.004, 30, 0.0022, 1.5))


def test_fy_zero_gives_zero_but_no_third_primitive():
    for f in (lois.ElastoPlastique, lois.ElastoPlastique_p1, lois.ElastoPlastique_p2):
        assert f(0.003, 0) == 0.0
    assert lois.Elasto2(0.001, 300, 300) == 300.0
    assert lois.Elasto2(-0.5, 300, 300) == 300.0
    assert lois.Elasto2_p1(0.001, 300, 300) == pytest.approx(0.3)
