"""Each primitive is the antiderivative of the function before it, in every branch, and the
branches meet continuously."""
import pytest
from scipy import integrate

import brantel.section.lois as lois

ORDERS = ("", "_p1", "_p2", "_p3")

# (family, parameters, strains inside each branch, branch points)
LAWS = [
    ("paraboleRect", (30, 0.002, 2), [0.0006, 0.0014, 0.003, 0.006], [0.002]),
    ("paraboleRect", (25, 0.0035, 1.5), [0.001, 0.003, 0.004, 0.01], [0.0035]),
    ("Sargin", (30, 0.0022, 1.5), [0.0005, 0.0015, 0.003, 0.004], []),
    ("Sargin", (38, 0.0023, 2.5), [0.0005, 0.002, 0.0035, 0.006], []),
    ("ElastoPlastique", (345, 210000.0), [-0.01, -0.001, 0.0005, 0.0012, 0.003], [-345 / 210000, 345 / 210000]),
    ("ElastoPlastique", (-500, 200000.0), [-0.004, -0.002, 0.001, 0.02], [-0.0025, 0.0025]),
    ("Elasto2", (400, -300, 210000.0), [-0.005, -0.001, 0.0005, 0.0015, 0.005], [-300 / 210000, 400 / 210000]),
    ("Elasto2", (-100, 500, 200000.0), [-0.003, 0.0001, 0.002, 0.004], [-0.0005, 0.0025]),
    ("lin", (210000.0,), [-0.003, 0.0007, 0.002], []),
]
IDS = [f"{fam}{params}" for fam, params, _, _ in LAWS]


def functions(family, params):
    return [lambda e, f=getattr(lois, family + o): f(e, *params) for o in ORDERS]


@pytest.mark.parametrize("family,params,strains,kinks", LAWS, ids=IDS)
def test_numerical_derivative_of_each_primitive_is_the_function_before_it(family, params, strains, kinks):
    f = functions(family, params)
    for eps in strains:
        h = 1e-4 * abs(eps)
        for k in (1, 2, 3):
            slope = (f[k](eps + h) - f[k](eps - h)) / (2 * h)
            assert slope == pytest.approx(f[k - 1](eps), rel=1e-6, abs=1e-14), (eps, k)


@pytest.mark.parametrize("family,params,strains,kinks", LAWS, ids=IDS)
def test_each_primitive_is_the_integral_of_the_function_before_it(family, params, strains, kinks):
    # P_k(eps) - P_k(0) is the integral from 0 of P_(k-1), across the branch points.
    f = functions(family, params)
    for eps in strains:
        inside = sorted(x for x in kinks + [0.0] if min(0.0, eps) < x < max(0.0, eps))
        for k in (1, 2, 3):
            area, _ = integrate.quad(f[k - 1], 0.0, eps, points=inside or None, epsabs=0, epsrel=1e-11)
            assert f[k](eps) - f[k](0.0) == pytest.approx(area, rel=1e-8), (eps, k)


@pytest.mark.parametrize("family,params,strains,kinks", LAWS, ids=IDS)
def test_branches_meet(family, params, strains, kinks):
    f = functions(family, params)
    for x in kinks:
        for k in range(4):
            below, above = f[k](x * (1 - 1e-10)), f[k](x * (1 + 1e-10))
            assert above == pytest.approx(below, rel=1e-7, abs=1e-14), (x, k)


@pytest.mark.parametrize("family,params,strains", [(fam, p, s) for fam, p, s, _ in LAWS if fam != "Elasto2"])
def test_primitives_vanish_at_zero_strain_and_join_the_zero_branch(family, params, strains):
    f = functions(family, params)
    for k in (1, 2, 3):
        assert f[k](0.0) == 0
        # Against the size of the primitive in the working range (the Sargin formulas cancel
        # to rounding noise at tiny strains).
        assert abs(f[k](1e-9)) < 1e-9 * abs(f[k](strains[-1]))


def test_two_plateau_primitives_differ_from_the_integrals_by_constants():
    E, eps0 = 210000.0, (400 - 300) / 210000.0 / 2
    assert lois.Elasto2_p1(0.0, 400, -300, E) == pytest.approx(0.5 * E * eps0**2)
    assert lois.Elasto2_p1(0.0, 345, None, E) == 0.0
