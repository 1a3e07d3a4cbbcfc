"""Every law function against the laws written out in plain Python: same bits, same result
types, same exceptions with the same texts, on both the float fast path and the generic path."""
import math

import numpy as np
import pytest

import brantel.section.lois as lois
import lois_reference as ref
from outcomes import outcome

pytestmark = pytest.mark.filterwarnings("ignore::RuntimeWarning")  # numpy scalars dividing by zero

STRAINS = [0.0, -0.0, 0, -1e-4, 1e-6, 1e-4, 0.001, 0.002, 0.0022, 0.0025, 0.003, 0.0044, 0.005, 0.0123,
           -0.01, 0.01, 0.045, 0.05, -0.05, 345 / 210000.0, -345 / 210000.0, 345 / 200000.0, 1.0, 2, -3,
           1e200, -1e200, math.inf, -math.inf, math.nan, np.float64(0.001), np.float64(-0.004),
           np.float64(0.0)] + list(np.linspace(-0.012, 0.012, 37))

# Parameter sets per family: defaults, ints, floats, numpy scalars, and the values that make the
# formulas divide by zero, leave the domain of log, or overflow.
PARAMS = {
    "paraboleRect": [(), (30, 0.002, 2), (30.0, 0.002, 2.0), (25, 0.0035, 1.5), (35, np.float64(0.002), 2),
                     (30, 0.002, 1), (30, 0.002, -1), (30, 0.002, -2), (30, 0.002, -3), (30, 0.002, -0.5),
                     (30, 0, 2), (30, -0.002, 2), (30, 2, 2), (30, 1, 3), (True, 0.002, 2), (30, 0.002, 10**20)],
    "Sargin": [(30, 0.0022, 1.5), (30, 0.002, 2), (30, 0.002, 1), (30.0, 0.002, 3.0), (30, 0, 1.5),
               (38, 0.0023, 2.5), (30, 1, 3), (30, 0.002, 10**6), (30, 0.002, 2.0), (30, 0.002, np.float64(1.8)),
               (0, -2, 3)],  # an int 0 has no sign: ec·fc stays 0, not -0.0
    "ElastoPlastique": [(), (345, 210000.0), (345, 210000), (-345, 210000.0), (345, -210000.0), (0, 210000.0),
                        (345, 0), (345.0, 0.0), (500, 200000.0), (np.float64(345), 210000.0)],
    "Elasto2": [(), (345, None, 210000.0), (400, -300, 210000.0), (-300, 400, 210000.0), (-345, None, 210000.0),
                (300, 300, 210000.0), (300, 300.0, 210000), (400, -300, 0), (400, math.nan, 210000.0),
                (500, 100, 200000.0), (10**17, -10**17 + 1, 210000.0)],
    "lin": [(), (210000.0,), (3,), (2.5,), (0,), (np.float64(2.0),)],
}
FUNCTIONS = [(fam, f.__name__) for fam, fs in ref.FAMILIES.items() for f in fs]


@pytest.mark.parametrize("family,name", FUNCTIONS)
def test_law_function_agrees_with_the_written_formula(family, name):
    ours, theirs = getattr(lois, name), getattr(ref, name)
    for params in PARAMS[family]:
        for eps in STRAINS:
            assert outcome(ours, eps, *params) == outcome(theirs, eps, *params), (eps, params)


PLASTIQUE_PARAMS = [(345,), (345, 210000000.0, 0), (345, 210000000.0, 1.25), (345, 210000000, 0), (345, 210000000, 1),
                    (345, 0, 0), (0.045 * 210000000.0, 210000000.0, 0), (-345, 210000.0, 2),
                    (0, 210000000, 2)]  # -fy of an int 0 is 0, not -0.0


def test_plastique_agrees_with_the_written_formula():
    for params in PLASTIQUE_PARAMS:
        for eps in STRAINS + [10**-6, 10**6, 1]:
            assert outcome(lois.plastique, eps, *params) == outcome(ref.plastique, eps, *params), (eps, params)


@pytest.mark.parametrize("name", ["lin", "lin_p1", "lin_p2", "lin_p3"])
def test_linear_family_works_element_wise_on_arrays(name):
    eps = np.array([-0.002, 0.0, 0.001, 0.003])
    E = np.array([200000.0, 210000.0, 1.0, 3.0])
    for args in [(eps,), (eps, 3), (0.001, E), (eps, E)]:
        assert outcome(getattr(lois, name), *args) == outcome(getattr(ref, name), *args)


@pytest.mark.parametrize("name", ["paraboleRect", "Sargin_p2", "ElastoPlastique", "Elasto2_p1"])
def test_array_strains_fail_where_the_law_branches(name):
    # The laws test the strain with `if`: an array of several strains has no truth value.
    params = (30, 0.002, 1.5) if name.startswith("Sargin") else ()
    with pytest.raises(ValueError, match="truth value of an array"):
        getattr(lois, name)(np.array([0.001, 0.002]), *params)


@pytest.mark.parametrize("name,args", [
    ("paraboleRect_p2", (0.001, 30, 10**400, "x")),  # eps·ec overflows before n+1 is formed
    ("paraboleRect_p3", (0.001, 30, 10**400, None)),
    ("plastique", (10**400, 1.5, 1.0, "a")),  # eps − fy/Ea before k − 1
    ("plastique", (-10**400, 1.5, 1.0, "a")),
    ("Sargin", (1e200, 30, 1.0, "a")),  # k·nu before nu**2
    ("Sargin_p1", (1e200, 30, 1.0, "a")),  # nu**2 before k − 2
])
def test_the_first_term_to_fail_gives_the_exception(name, args):
    # Where two terms of a formula would both fail, the one written first raises.
    assert outcome(getattr(lois, name), *args) == outcome(getattr(ref, name), *args)


def test_keywords_reach_the_same_values():
    assert outcome(lois.Sargin_p3, k=1.5, ec=0.0022, fc=30, eps=0.001) == outcome(ref.Sargin_p3, 0.001, 30, 0.0022, 1.5)
    assert outcome(lois.Elasto2_p2, 0.01, E=200000.0, fymin=-300) == outcome(ref.Elasto2_p2, 0.01, 345, -300, 200000.0)
    assert outcome(lois.plastique, 0.01, 345, k=1.25) == outcome(ref.plastique, 0.01, 345, 210000000.0, 1.25)


def squares_pow_rounds_apart(count=40, seed=3):
    """Floats x whose x ** 2 (the C library's pow, as the interpreter computes it) is not x * x:
    the rare squares lying nearest a midpoint between two doubles, where a fast square must defer
    to pow."""
    rng = np.random.default_rng(seed)
    xs = rng.uniform(0.5, 2.0, 400_000) * 10.0 ** rng.integers(-6, 6, 400_000)
    found = [float(x) for x in xs if float(x) * float(x) != float(x) ** 2]
    assert len(found) >= count
    return found[:count]


@pytest.mark.parametrize("x", squares_pow_rounds_apart())
def test_squares_keep_the_interpreters_bits_where_x_times_x_differs(x):
    # E * eps**2 / 2 with E = 2 is eps**2 itself; the steel laws square on the same path.
    assert lois.lin_p1(x, 2.0) == x ** 2 != x * x
    assert lois.lin_p1(-x, 2.0) == x ** 2
    assert lois.ElastoPlastique_p1(x, 1e300, 1.0) == ref.ElastoPlastique_p1(x, 1e300, 1.0) == 0.5 * x ** 2
