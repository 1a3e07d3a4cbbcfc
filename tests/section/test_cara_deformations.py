"""deformations: scipy's Nelder-Mead on the squared distance to the target resultants, held
bit for bit against scipy.optimize.minimize, with its acceptance test and its failures."""
import math

import numpy as np
import pytest
import scipy.optimize

import brantel.section.cara as cara
import brantel.section.lois as lois

E = 1e-4
SIMPLEX = {"deviee": [[E, E, E], [-E, E, -E], [E, -E, -E], [-E, -E, E]], "simple": [[E, E], [E, -E], [-E, -E]]}

SECTIONS = {
    "steel plate": ([cara.tole(0.02, 0.3, yc=0.0)], [lois.loiEPs(345, 210000.0)]),
    "concrete": ([cara.tole(0.5, 0.3, yc=0.0)], [lois.loiPR(30, 0.002, 2)]),
    "reinforced": ([cara.tole(0.5, 0.3, yc=0.0)] + [cara.circle(0.01, x, y) for x in (-0.1, 0.1) for y in (-0.2, 0.2)],
                   [lois.loiPR(30, 0.002, 2)] + [lois.loiEPs(500, 200000)] * 4),
    "T, Sargin": ([cara.toleT(0.3, 0.1, 0.6, 0.4, 0.15)], [lois.loiSARG(30, 0.0022, 2.0)]),
}


def scipy_reference(N, Mx, My, toles, laws, kind):
    """The minimisation written out in Python, through scipy itself."""
    def fdev(x):
        Ne, Mxe, Mye = cara.equilibre(x[0], x[1], x[2], toles, laws)
        return (Ne - N) ** 2 + (Mxe - Mx) ** 2 + (Mye - My) ** 2

    def fsimp(x):
        Ne, Mxe, Mye = cara.equilibre(0, x[0], x[1], toles, laws)
        return (Ne - N) ** 2 + (Mxe - Mx) ** 2
    f = fdev if kind == "deviee" else fsimp
    init = SIMPLEX[kind]
    return scipy.optimize.minimize(f, x0=init[0], options={"initial_simplex": init}, method="Nelder-Mead")


TARGETS = [(0.5, 0.1, 0.0), (0.0, 0.0, 0.0), (-2.0, 0.3, -0.05), (3.0, -0.2, 0.1), (1e4, 0.0, 0.0)]


@pytest.mark.parametrize("kind", ["deviee", "simple"])
@pytest.mark.parametrize("section", SECTIONS.values(), ids=SECTIONS.keys())
def test_same_iterates_as_scipy(section, kind):
    toles, laws = section
    for N, Mx, My in TARGETS:
        ref = scipy_reference(N, Mx, My, toles, laws, kind)
        if not ref.success:
            with pytest.raises(NameError):
                cara.deformations(N, Mx, My, toles, laws, tol=math.inf, type=kind)
            continue
        # An infinite tolerance accepts whatever the minimiser reports as a success.
        got = cara.deformations(N, Mx, My, toles, laws, tol=math.inf, type=kind)
        assert np.array_equal(np.asarray(got[-len(ref.x):], dtype=float), ref.x)


def test_scipy_path_when_equilibre_is_rebound(monkeypatch):
    toles, laws = SECTIONS["reinforced"]
    native = cara.deformations(-2.0, 0.3, -0.05, toles, laws, tol=math.inf)
    seen = []
    original = cara.equilibre
    monkeypatch.setattr(cara, "equilibre", lambda *a: seen.append(a) or original(*a))
    assert np.array_equal(cara.deformations(-2.0, 0.3, -0.05, toles, laws, tol=math.inf), native)
    assert len(seen) > 10 and all(len(a) == 5 and a[3] is toles and a[4] is laws for a in seen)


def residual(plane, target, toles, laws, with_my):
    r = cara.equilibre(*plane, toles, laws)
    return math.sqrt((r[0] - target[0]) ** 2 + (r[1] - target[1]) ** 2 + with_my * (r[2] - target[2]) ** 2)


@pytest.mark.parametrize("plane,kind", [((0.0002, 0.0005, 0.0001), "deviee"), ((0.001, 0, 0.0001), "deviee"),
                                        ((0, 0.001, 0.0002), "simple"), ((0, 0, 0.0002), "simple")])
def test_round_trip_on_a_steel_plate(plane, kind):
    toles, laws = SECTIONS["steel plate"]
    target = cara.equilibre(*plane, toles, laws)
    got = cara.deformations(*target, toles, laws, type=kind)
    if kind == "deviee":
        assert type(got) is np.ndarray and got.shape == (3,)
    else:
        assert type(got) is list and len(got) == 3 and got[0] == 0 and type(got[0]) is int
    assert residual(got, target, toles, laws, kind == "deviee") < 0.001


@pytest.mark.parametrize("target,tol", [((0.1, 0.0, 0.0), 0), ((0.1, 0.0, 0.0), -1.0), ((1e4, 0.0, 0.0), 0.001)])
def test_equilibrium_not_found(target, tol):
    toles, laws = SECTIONS["steel plate"]
    with pytest.raises(NameError, match="^Equilibre non trouvé$"):
        cara.deformations(*target, toles, laws, tol=tol)


@pytest.mark.parametrize("kind", ["Deviee", "déviée", "SIMPLE", None])
def test_unknown_type_fails_before_any_resultant(kind, monkeypatch):
    monkeypatch.setattr(cara, "equilibre", None)
    with pytest.raises(UnboundLocalError, match=r"^local variable 'f' referenced before assignment$"):
        cara.deformations(1.0, 0.0, 0.0, [], [], type=kind)


class FakeResult:
    success = True
    x = np.array([0.0, 0.0, 0.0])


@pytest.fixture
def minimize_calls(monkeypatch):
    """scipy.optimize.minimize replaced by a recorder that returns FakeResult."""
    calls = []

    def minimize(f, *args, **kwargs):
        calls.append((f, args, list(kwargs.items())))
        return FakeResult()
    monkeypatch.setattr(scipy.optimize, "minimize", minimize)
    monkeypatch.setattr(FakeResult, "success", True)
    return calls


@pytest.mark.parametrize("kind,name", [("deviee", "fdev"), ("simple", "fsimp")])
def test_minimiser_call(minimize_calls, kind, name):
    toles, laws = SECTIONS["steel plate"]
    target = (0.01, 0.002, -0.001)
    with pytest.raises(NameError):  # the zero plane misses the target
        cara.deformations(*target, toles, laws, type=kind)
    (f, args, kwargs), = minimize_calls
    assert args == () and [k for k, _ in kwargs] == ["x0", "options", "method"]
    kw = dict(kwargs)
    assert kw["method"] == "Nelder-Mead" and kw["options"] == {"initial_simplex": SIMPLEX[kind]}
    assert kw["x0"] == SIMPLEX[kind][0] and kw["x0"] is kw["options"]["initial_simplex"][0]
    assert f.__qualname__ == "deformations.<locals>." + name and f.__name__ == name
    x = SIMPLEX[kind][0]
    plane = x if kind == "deviee" else [0] + x
    reached = cara.equilibre(*plane, toles, laws)
    terms = 3 if kind == "deviee" else 2
    assert f(x) == sum((r - t) ** 2 for r, t in zip(reached[:terms], target[:terms]))


def test_result_is_the_minimisers_vector(minimize_calls):
    toles, laws = SECTIONS["steel plate"]
    assert cara.deformations(0.0, 0.0, 0.0, toles, laws) is FakeResult.x
    simple = cara.deformations(0.0, 0.0, 0.0, toles, laws, type="simple")
    assert simple == [0, 0.0, 0.0] and type(simple[0]) is int and type(simple[1]) is np.float64


def test_minimiser_reporting_no_success(minimize_calls):
    FakeResult.success = False
    with pytest.raises(NameError, match="Equilibre non trouvé"):
        cara.deformations(0.0, 0.0, 0.0, *SECTIONS["steel plate"])


def test_law_errors_pass_through():
    with pytest.raises(ZeroDivisionError):
        cara.deformations(1.0, 0.0, 0.0, [cara.tole(0.4, 0.3)], [lois.loiEPs(345, 0)])
