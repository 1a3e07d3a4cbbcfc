"""deformations: scipy's Nelder-Mead on the squared distance to the target resultants, resumed
with tighter tolerances where its first run stops short of tol; held bit for bit against
scipy.optimize.minimize, with its acceptance test and its failures."""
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


def objective(N, Mx, My, toles, laws, kind):
    def fdev(x):
        Ne, Mxe, Mye = cara.equilibre(x[0], x[1], x[2], toles, laws)
        return (Ne - N) ** 2 + (Mxe - Mx) ** 2 + (Mye - My) ** 2

    def fsimp(x):
        Ne, Mxe, Mye = cara.equilibre(0, x[0], x[1], toles, laws)
        return (Ne - N) ** 2 + (Mxe - Mx) ** 2
    return fdev if kind == "deviee" else fsimp


def scipy_reference(N, Mx, My, toles, laws, kind, tol):
    """The search written out in Python, through scipy itself: the solution vector, or None
    where no plane is accepted. A first run with scipy's defaults; where it is not accepted, up
    to three runs resumed from the best vector with the same simplex shape and tight tolerances,
    while the distance falls."""
    f = objective(N, Mx, My, toles, laws, kind)
    init = SIMPLEX[kind]
    res = scipy.optimize.minimize(f, x0=init[0], options={"initial_simplex": init}, method="Nelder-Mead")
    if res.success and f(res.x) ** 0.5 < tol:
        return res.x
    if not tol > 0:
        return None
    x, best = res.x, f(res.x)
    for _ in range(3):
        sim = [[float(a + b) for a, b in zip(x, v)] for v in init] if np.all(np.isfinite(x)) else init
        options = {"xatol": 1e-12, "fatol": (1e-3 * tol) ** 2, "initial_simplex": sim}
        res = scipy.optimize.minimize(f, x0=sim[0], options=options, method="Nelder-Mead")
        value = f(res.x)
        if value ** 0.5 < tol:
            return res.x
        if not value < best and not math.isnan(best):
            return None
        x, best = res.x, value
    return None


TARGETS = [(0.5, 0.1, 0.0), (0.0, 0.0, 0.0), (-2.0, 0.3, -0.05), (3.0, -0.2, 0.1), (1e4, 0.0, 0.0)]


@pytest.mark.parametrize("tol", [math.inf, 0.001])
@pytest.mark.parametrize("kind", ["deviee", "simple"])
@pytest.mark.parametrize("section", SECTIONS.values(), ids=SECTIONS.keys())
def test_same_iterates_as_scipy(section, kind, tol):
    toles, laws = section
    for N, Mx, My in TARGETS:
        ref = scipy_reference(N, Mx, My, toles, laws, kind, tol)
        if ref is None:
            with pytest.raises(NameError):
                cara.deformations(N, Mx, My, toles, laws, tol=tol, type=kind)
            continue
        got = cara.deformations(N, Mx, My, toles, laws, tol=tol, type=kind)
        assert np.array_equal(np.asarray(got[-len(ref):], dtype=float), ref)


@pytest.mark.parametrize("target,tol", [((-2.0, 0.3, -0.05), math.inf), ((0.5, 0.1, 0.0), 0.001)])
def test_scipy_path_when_equilibre_is_rebound(monkeypatch, target, tol):
    toles, laws = SECTIONS["reinforced"]
    native = cara.deformations(*target, toles, laws, tol=tol)
    seen = []
    original = cara.equilibre
    monkeypatch.setattr(cara, "equilibre", lambda *a: seen.append(a) or original(*a))
    assert np.array_equal(cara.deformations(*target, toles, laws, tol=tol), native)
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


def rc_beam():
    """A 1.0 m x 0.5 m concrete rectangle with five 16 mm bars near each long side."""
    toles = [cara.tole(1.0, 0.5, yc=0.0)]
    laws = [lois.loiPR(30, 0.002, 2)]
    for y in (-0.45, 0.45):
        for x in (-0.2, -0.1, 0.0, 0.1, 0.2):
            toles.append(cara.circle(0.008, x, y, n=15))
            laws.append(lois.loiEPs(500, 200000))
    return toles, laws


RC_PLANES = [(0.0, 0.002, 0.001), (0.0005, 0.001, 0.0005), (0.0, 0.0, 0.0003), (0.0, 0.0001, 0.0001),
             (0.0003, 0.004, -0.002), (-0.0007, -0.009, 0.0002), (0.0, -0.006, -0.0015)]


@pytest.mark.parametrize("kind", ["deviee", "simple"])
def test_round_trip_on_a_reinforced_concrete_beam(kind):
    """Resultants of known planes are found again within tol, though scipy's default
    tolerances alone stop the first run well above it on such sections."""
    toles, laws = rc_beam()
    for plane in RC_PLANES:
        if kind == "simple":
            plane = (0, *plane[1:])
        target = cara.equilibre(*plane, toles, laws)
        got = cara.deformations(*target, toles, laws, type=kind)
        assert residual(got, target, toles, laws, kind == "deviee") < 0.001


@pytest.mark.parametrize("section,target,tol", [
    ("steel plate", (0.1, 0.0, 0.0), 0), ("steel plate", (0.1, 0.0, 0.0), -1.0),
    ("steel plate", (1e4, 0.0, 0.0), 0.001),
    ("rc beam", (40.0, 0.0, 0.0), 0.001), ("rc beam", (-40.0, 0.5, 0.0), 0.001)])
@pytest.mark.parametrize("kind", ["deviee", "simple"])
def test_equilibrium_not_found(section, target, tol, kind):
    toles, laws = rc_beam() if section == "rc beam" else SECTIONS[section]
    with pytest.raises(NameError, match="^Equilibre non trouvé$"):
        cara.deformations(*target, toles, laws, tol=tol, type=kind)


@pytest.mark.parametrize("kind", ["Deviee", "déviée", "SIMPLE", None])
def test_unknown_type_fails_before_any_resultant(kind, monkeypatch):
    monkeypatch.setattr(cara, "equilibre", None)
    with pytest.raises(UnboundLocalError, match=r"^local variable 'f' referenced before assignment$"):
        cara.deformations(1.0, 0.0, 0.0, [], [], type=kind)


class FakeResult:
    success = True
    x = np.array([0.0, 0.0, 0.0])


class Recorder(list):
    """A stand-in for scipy.optimize.minimize that records its calls. It answers with the
    (success, x) pairs queued in `results`, one per call, then with FakeResult itself."""

    def __init__(self):
        super().__init__()
        self.results = []

    def __call__(self, f, *args, **kwargs):
        self.append((f, args, list(kwargs.items())))
        if not self.results:
            return FakeResult()
        res = FakeResult()
        res.success, res.x = self.results.pop(0)
        res.x = np.array(res.x)
        return res


@pytest.fixture
def minimize_calls(monkeypatch):
    calls = Recorder()
    monkeypatch.setattr(scipy.optimize, "minimize", calls)
    monkeypatch.setattr(FakeResult, "success", True)
    return calls


def resumed_simplex(call):
    """The simplex of a resumed run, after checking how the call hands it over."""
    _, args, kwargs = call
    assert args == () and [k for k, _ in kwargs] == ["x0", "options", "method"]
    kw = dict(kwargs)
    assert kw["method"] == "Nelder-Mead" and [k for k in kw["options"]] == ["xatol", "fatol", "initial_simplex"]
    assert kw["options"]["xatol"] == 1e-12 and kw["options"]["fatol"] == (1e-3 * 0.001) ** 2
    assert kw["x0"] is kw["options"]["initial_simplex"][0]
    return kw["options"]["initial_simplex"]


@pytest.mark.parametrize("kind,name", [("deviee", "fdev"), ("simple", "fsimp")])
def test_minimiser_call(minimize_calls, kind, name):
    toles, laws = SECTIONS["steel plate"]
    target = (0.01, 0.002, -0.001)
    start = [1e-4, 2e-4, 3e-4][:len(SIMPLEX[kind][0])]
    # Both runs stop at `start`, which misses the target: no progress, so no third run.
    minimize_calls.results = [(True, start), (True, start)]
    with pytest.raises(NameError):
        cara.deformations(*target, toles, laws, type=kind)
    assert len(minimize_calls) == 2
    f, args, kwargs = minimize_calls[0]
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
    # The resumed run: the same objective, the first simplex's offsets around where the first run stopped.
    assert minimize_calls[1][0] is f
    assert resumed_simplex(minimize_calls[1]) == [[s + e for s, e in zip(start, v)] for v in SIMPLEX[kind]]


def test_result_is_the_minimisers_vector(minimize_calls):
    toles, laws = SECTIONS["steel plate"]
    assert cara.deformations(0.0, 0.0, 0.0, toles, laws) is FakeResult.x
    simple = cara.deformations(0.0, 0.0, 0.0, toles, laws, type="simple")
    assert simple == [0, 0.0, 0.0] and type(simple[0]) is int and type(simple[1]) is np.float64
    assert len(minimize_calls) == 2


@pytest.mark.parametrize("target,tol,runs,found", [
    ((0.0, 0.0, 0.0), 0.001, 2, True),      # the resumed run's vector meets tol: it is the answer
    ((0.01, 0.002, -0.001), 0.001, 2, False),  # the resumed run makes no progress
    ((0.0, 0.0, 0.0), 0, 1, False),           # a tol of zero can never be met: no resumed run
])
def test_minimiser_reporting_no_success(minimize_calls, target, tol, runs, found):
    FakeResult.success = False
    if found:
        assert cara.deformations(*target, *SECTIONS["steel plate"], tol=tol) is FakeResult.x
    else:
        with pytest.raises(NameError, match="Equilibre non trouvé"):
            cara.deformations(*target, *SECTIONS["steel plate"], tol=tol)
    assert len(minimize_calls) == runs


def test_resumed_runs_are_bounded(minimize_calls):
    """Every run comes closer to a far target without reaching it: three resumed runs, each
    around the vector of the one before, then NameError."""
    toles, laws = SECTIONS["steel plate"]
    plane = np.array([0.0002, 0.0005, 0.0001])
    target = cara.equilibre(*plane, toles, laws)
    stops = [plane * (1 - 0.5 ** k) for k in range(1, 7)]
    minimize_calls.results = [(True, x) for x in stops]
    with pytest.raises(NameError, match="Equilibre non trouvé"):
        cara.deformations(*target, toles, laws)
    assert len(minimize_calls) == 4
    for call, before in zip(minimize_calls[1:], stops):
        assert resumed_simplex(call) == [list(before + v) for v in np.array(SIMPLEX["deviee"])]


@pytest.mark.parametrize("kind", ["deviee", "simple"])
def test_resumed_from_the_start_after_a_non_finite_stop(minimize_calls, kind):
    minimize_calls.results = [(False, [math.nan] * len(SIMPLEX[kind][0]))]
    got = cara.deformations(0.0, 0.0, 0.0, *SECTIONS["steel plate"], type=kind)
    assert len(minimize_calls) == 2 and resumed_simplex(minimize_calls[1]) == SIMPLEX[kind]
    assert np.array_equal(got[-3:], FakeResult.x)


def test_law_errors_pass_through():
    with pytest.raises(ZeroDivisionError):
        cara.deformations(1.0, 0.0, 0.0, [cara.tole(0.4, 0.3)], [lois.loiEPs(345, 0)])
