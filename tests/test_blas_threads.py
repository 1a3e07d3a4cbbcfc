"""The BLAS threads of the native solves: small systems run on one thread, large ones on more,
the caller's limits are as they were after every call (one that raises included), and the
results are the same bits whatever the caller's limits."""
import io

import numpy as np
import pytest
import scipy.sparse.linalg
from threadpoolctl import threadpool_info, threadpool_limits

import brantel.Slosh.tankwave as tw
from brantel.elements.planeframe import Noeud, Point, Poutre
from brantel.eqsys import eqsys
from brantel.modele import Modele

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")

M = np.matrix
LARGE = 3000  # an order at which a dense solve is given more than one thread
NUMPY_SOLVE = (np.linalg, "solve")


def blas_limits():
    return {lib["filepath"]: lib["num_threads"] for lib in threadpool_info() if lib["user_api"] == "blas"}


def imposed_forces(n, seed=5):
    """K·X = D·Y with every Y imposed (a = 0, b = 1) and D = I: G is K and H is C, exactly."""
    rng = np.random.default_rng(seed)
    K = rng.normal(size=(n, n)) + n * np.eye(n)
    return M(K), M(np.eye(n)), M(np.zeros((n, n))), M(np.eye(n)), M(rng.normal(size=(n, 1)))


def small_tank():
    return tw.lecDonnees(io.StringIO(
        "0 0 3 0 0 1 0 4 1 0\n3 0 3 3 0 1 0 4 1 0\n3 3 0 3 1 0 1 4 1 0\n0 3 0 0 0 1 0.1 4 1 0"))


def cantilever(held=True, pulled=False):
    """pulled: a spring at the tip pulling the wrong way, stiffer than the beams, so that the free
    DOFs' system is not positive definite and goes to the pivoting sparse factorisation."""
    nodes = [Noeud(Point(1.5 * i, 0.0, 0.0)) for i in range(3)]
    if held:
        nodes[0].setAppuis([True, True, True])
    if pulled:
        nodes[-1].setAppuis([False, False, False], [0.0, -1e9, 0.0])
    nodes[-1].setForce([0.0, -10.0, 0.0])
    model = Modele()
    for a, b in zip(nodes, nodes[1:]):
        beam = Poutre(a, b)
        beam.setCarac(210e6, 8e-5, 5e-3, 0, 0.3)
        model.add(beam)
    return model


# Each solve, the function it factorises through, and a system that is singular there.
SOLVES = {
    "eqsys": (NUMPY_SOLVE, lambda: eqsys(*imposed_forces(12)),
              lambda: eqsys(*(M(np.zeros((4, 4))),) * 3 + (M(np.eye(4)), M(np.ones((4, 1)))))),
    "eqsys, written sequence": (NUMPY_SOLVE, lambda: eqsys(*map(np.asarray, imposed_forces(12))),
                                lambda: eqsys(*(np.zeros((4, 4)),) * 3 + (np.eye(4), np.ones((4, 1))))),
    "tankwave": (NUMPY_SOLVE, lambda: tw.tankwave(*small_tank()), None),
    "frame model": ((scipy.sparse.linalg, "splu"), lambda: cantilever(pulled=True).solve_statique(),
                    lambda: cantilever(held=False).solve_statique()),
}


def spied(monkeypatch, target):
    """Records the BLAS limits in force each time the solve reaches its factorisation."""
    seen = []
    where, name = target
    own = getattr(where, name)

    def spy(*args, **kwargs):
        seen.append(blas_limits())
        return own(*args, **kwargs)

    monkeypatch.setattr(where, name, spy)
    return seen


@pytest.mark.parametrize("caller", [None, 3], ids=["default threads", "caller's limit of 3"])
@pytest.mark.parametrize("solve", SOLVES)
def test_small_solves_run_on_one_thread_and_leave_the_callers_limits(monkeypatch, solve, caller):
    target, run, _ = SOLVES[solve]
    seen = spied(monkeypatch, target)
    with threadpool_limits(caller):
        before = blas_limits()
        run()
        assert blas_limits() == before
    assert seen and all(set(limits.values()) == {1} for limits in seen)


@pytest.mark.parametrize("solve", [s for s in SOLVES if SOLVES[s][2]])
def test_limits_come_back_after_a_singular_system(solve):
    before = blas_limits()
    with pytest.raises(np.linalg.LinAlgError, match="Singular matrix"):
        SOLVES[solve][2]()
    assert blas_limits() == before


def test_limits_come_back_when_the_factorisation_raises(monkeypatch):
    def failing(*args):
        raise MemoryError

    monkeypatch.setattr(np.linalg, "solve", failing)
    before = blas_limits()
    with pytest.raises(MemoryError):
        tw.tankwave(*small_tank())
    assert blas_limits() == before


@pytest.mark.parametrize("n", [12, LARGE])
def test_same_bits_whatever_the_callers_limits(monkeypatch, n):
    """OpenBLAS's LU gives different bits for different thread counts: the package's count is
    the system's own, so a caller's limits change nothing in the results."""
    K, D, A, B, C = imposed_forces(n)
    seen = spied(monkeypatch, NUMPY_SOLVE)
    X, Y = eqsys(K, D, A, B, C)
    assert np.array_equal(Y, C)
    for limit in (1, 3, 8):
        with threadpool_limits(limit):
            assert np.asarray(eqsys(K, D, A, B, C)[0]).tobytes() == np.asarray(X).tobytes()
    threads = {t for limits in seen for t in limits.values()}
    assert len(threads) == 1 and (threads == {1}) == (n < LARGE)  # a large system still uses the cores
    monkeypatch.undo()
    with threadpool_limits(threads.pop()):
        assert np.linalg.solve(np.asarray(K), np.asarray(C)).tobytes() == np.asarray(X).tobytes()
