"""Law lists: what the builders return, how the elements call their law function by name, and
what they tell the section analysis about themselves."""
import copy

import numpy as np
import pytest

import brantel.section.lois as lois
import lois_reference as ref
from outcomes import outcome

# builder, its arguments, the law family the elements call, what each element passes after eps
BUILDS = [
    ("loiPR", (30, 0.002, 2), "paraboleRect", (30, 0.002, 2)),
    ("loiPR", (25.0, 0.0035, 1.5), "paraboleRect", (25.0, 0.0035, 1.5)),
    ("loiEPs", (345, 210000.0), "ElastoPlastique", (345, 210000.0)),
    ("loiLIN", (210000.0,), "lin", (210000.0,)),
    ("loiLIN", (3,), "lin", (3,)),
    ("loiSARG", (30, 0.0022, 1.5), "Sargin", (30, 0.0022, 1.5)),
    ("loiEP", (345,), "Elasto2", (345, None, 200000.0)),
    ("loiEP", (400, -300, 210000.0), "Elasto2", (400, -300, 210000.0)),
]


@pytest.fixture
def namespace():
    """The module's namespace to rebind names in; afterwards it is put back as it was, in its
    order too (a name deleted and bound again would otherwise move to the end)."""
    saved = dict(vars(lois))
    yield vars(lois)
    vars(lois).clear()
    vars(lois).update(saved)


STRAINS = [0.0, -0.0, 0, 2, -0.004, -0.001, 0.0005, 0.001, 0.0017, 0.002, 0.0025, 0.003, 0.01, np.float64(0.0012)]


@pytest.mark.parametrize("builder,args,family,passed", BUILDS)
def test_elements_give_their_law_function_at_the_held_values(builder, args, family, passed):
    law = getattr(lois, builder)(*args)
    assert type(law) is list and len(law) == 4
    for element, f in zip(law, ref.FAMILIES[family]):
        assert element.__qualname__ == builder + ".<locals>.<lambda>"
        assert element.__name__ == "<lambda>"
        for eps in STRAINS:
            assert outcome(element, eps) == outcome(f, eps, *passed)
            assert outcome(element, eps=eps) == outcome(f, eps, *passed)


def test_builders_accept_keywords_and_make_new_lists():
    a, b = lois.loiSARG(k=1.5, fc=30, ec=0.0022), lois.loiSARG(30, 0.0022, 1.5)
    assert a is not b and all(x is not y for x, y in zip(a, b))
    assert [f(0.001) for f in a] == [f(0.001) for f in b]
    a.pop()
    assert len(b) == 4


def test_copies_share_the_elements_as_with_functions():
    law = lois.loiPR(30, 0.002, 2)
    section = {"contours": [[[0, 0], [1, 0], [0, 1], [0, 0]]], "laws": [law]}
    copied = copy.deepcopy(section)
    assert copied["laws"][0] is not law and all(a is b for a, b in zip(copied["laws"][0], law))
    assert copy.copy(law[1]) is law[1]


def test_loiEP_defaults_are_its_own():
    stress = lois.loiEP(345)[0]
    assert stress(0.001) == lois.Elasto2(0.001, 345, None, 200000.0) == 200.0
    assert stress(0.001) != lois.Elasto2(0.001)


@pytest.mark.parametrize("eps0", [0.0005, -0.001, 1])
def test_loiEP_offset_moves_the_whole_law(eps0):
    shifted, plain = lois.loiEP(400, -300, 210000.0, eps0), lois.loiEP(400, -300, 210000.0)
    for eps in (-0.01, -0.001, 0.0, 0.0004, 0.002, 0.02):
        for f, g in zip(shifted, plain):
            assert outcome(f, eps) == outcome(g, eps - eps0)


def test_elements_hold_the_very_argument_objects(namespace):
    seen = []
    setattr(lois, "Elasto2_p2", lambda *a: seen.append(a) or "x")
    fymax, E, eps0 = 400, np.float64(210000.0), 1
    law = lois.loiEP(fymax, None, E, eps0)
    assert law[2](3) == "x"
    (eps, *held), = seen
    assert eps == 2 and held[0] is fymax and held[1] is None and held[2] is E
    # an array stays the same array: changes made after building show
    E = np.array([1.0, 2.0])
    law = lois.loiLIN(E)
    E[1] = 5.0
    assert law[0](2.0).tolist() == [2.0, 10.0]


def test_rebinding_a_law_function_changes_lists_built_before(namespace):
    law = lois.loiLIN(2)
    assert law[0](3) == 6
    setattr(lois, "lin", lambda eps, E: ("rebound", eps, E))
    assert law[0](3) == ("rebound", 3, 2)
    assert law[1](3) == lois.lin_p1(3, 2)
    delattr(lois, "lin")
    with pytest.raises(NameError, match="name 'lin' is not defined"):
        law[0](3)


def test_elasto2_reaches_elastoplastique_by_name(namespace):
    law = lois.loiEP(400, -300, 210000.0)
    setattr(lois, "ElastoPlastique_p1", lambda eps, fy, E: 1000.0)
    assert law[1](0.001) == lois.Elasto2_p1(0.001, 400, -300, 210000.0) == 1000.0 + 50 * 0.001
    assert law[0](0.001) == 210.0
    delattr(lois, "ElastoPlastique_p1")
    with pytest.raises(NameError):
        lois.Elasto2_p1(0.001)
    with pytest.raises(NameError):  # looked up before the shifted strain is formed
        lois.Elasto2_p1("not a strain")


def test_values_unfit_for_the_law_fail_only_when_evaluated():
    law = lois.loiPR("30", None, 2)
    with pytest.raises(TypeError):
        law[1](0.001)
    assert law[0](-1.0) == 0  # tension answers before any arithmetic
    with pytest.raises(ZeroDivisionError):
        lois.loiSARG(30, 0.002, 2)[1](0.001)


def test_elements_refuse_wrong_calls_as_a_lambda_does():
    scope = {}
    exec("def loiPR():\n    return lambda eps: eps", scope)  # a lambda of the same qualified name
    model, element = scope["loiPR"](), lois.loiPR(30, 0.002, 2)[0]
    for args, kwargs in [((), {}), ((1, 2), {}), ((), {"x": 1}), ((1,), {"eps": 2}), ((1, 2), {"eps": 2}),
                         ((), {"eps": 1, "e": 2}), ((1, 2, 3), {})]:
        with pytest.raises(TypeError) as expected:
            model(*args, **kwargs)
        with pytest.raises(TypeError) as got:
            element(*args, **kwargs)
        assert str(got.value) == str(expected.value)


@pytest.mark.parametrize("builder,args,count", [("loiPR", (1, 2), 3), ("loiSARG", (1, 2), 3), ("loiEPs", (1,), 2),
                                                ("loiLIN", (), 1), ("loiEP", (), 1)])
def test_builders_take_their_argument_counts(builder, args, count):
    with pytest.raises(TypeError):
        getattr(lois, builder)(*args)
    with pytest.raises(TypeError):
        getattr(lois, builder)(*range(1, count + (builder == "loiEP") * 3 + 2))
    with pytest.raises(TypeError):
        getattr(lois, builder)(*range(1, count + 1), nope=1)


# ---- what the section analysis reads ------------------------------------------------------------

def test_native_description_of_plain_lists():
    law = lois.loiEP(400, None, 200000, 0.001)
    described = [e._native() for e in law]
    assert [d[:6] for d in described] == [(4, k, 400.0, -400.0, 200000.0, 0.001) for k in range(4)]
    assert all(d[6] is described[0][6] for d in described)
    assert lois.loiEP(400, None, 200000, 0.001)[0]._native()[6] is not described[0][6]
    assert lois.loiPR(30, 0.002, 2)[3]._native()[:6] == (0, 3, 30.0, 0.002, 2.0, 0.0)
    assert lois.loiSARG(30, 0.0022, 1.5)[1]._native()[:6] == (1, 1, 30.0, 0.0022, 1.5, 0.0)
    assert lois.loiEPs(345, 210000.0)[2]._native()[:6] == (2, 2, 345.0, 210000.0, 0.0, 0.0)
    assert lois.loiLIN(210000.0)[0]._native()[:6] == (3, 0, 210000.0, 0.0, 0.0, 0.0)


@pytest.mark.parametrize("law", [
    lambda: lois.loiLIN(np.float64(210000.0)),
    lambda: lois.loiLIN(True),
    lambda: lois.loiPR(30, 0.002, 10**6),  # beyond what doubles compute exactly for the law
    lambda: lois.loiPR("30", 0.002, 2),
    lambda: lois.loiEP(400, None, 200000.0, np.float64(0.0)),
])
def test_no_native_description_for_values_that_need_the_interpreter(law):
    assert all(e._native() is None for e in law())


def test_no_native_description_once_a_name_is_rebound(namespace):
    law, ep = lois.loiLIN(210000.0), lois.loiEP(345)
    setattr(lois, "lin_p2", lois.lin_p2)  # the same function: still native
    assert law[2]._native() is not None
    setattr(lois, "lin_p2", lambda eps, E: 0.0)
    assert law[2]._native() is None and law[1]._native() is not None
    setattr(lois, "ElastoPlastique_p3", lambda eps, fy, E: 0.0)
    assert ep[3]._native() is None and ep[2]._native() is not None
    delattr(lois, "Elasto2")
    assert ep[0]._native() is None
