"""The BLAS threads of the native solves: small systems run on one thread, large ones on more,
the caller's limits are as they were after every call (one that raises included), and the
results are the same bits whatever the caller's limits and whatever other threads solve."""
import io
import os
import subprocess
import sys
import threading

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


def spied(monkeypatch, target, together=None):
    """Records the BLAS limits in force each time the solve reaches its factorisation; with
    `together`, holds each solve there until that many solves have come."""
    seen = []
    where, name = target
    own = getattr(where, name)
    barrier = threading.Barrier(together, timeout=300) if together else None

    def spy(*args, **kwargs):
        if barrier:
            barrier.wait()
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


def bits(x):
    return np.asarray(x).tobytes()


def in_threads(*calls, timeout=600):
    """Each call in a thread of its own, all at once: their results."""
    results, errors = [None] * len(calls), []

    def run(i):
        try:
            results[i] = calls[i]()
        except BaseException as err:
            errors.append(err)

    threads = [threading.Thread(target=run, args=(i,), daemon=True) for i in range(len(calls))]
    for t in threads:
        t.start()
    for t in threads:
        t.join(timeout)
    assert not any(t.is_alive() for t in threads), "a solve never ended"
    if errors:
        raise errors[0]
    return results


def test_four_large_solves_at_once_give_the_bits_each_gives_alone(monkeypatch):
    """The four factorisations are held until all four have come, so that they run together.
    The caller's limit is set on this thread, which threadpoolctl then lets no other change."""
    system = imposed_forces(LARGE)
    with threadpool_limits(1):
        found = blas_limits()
        alone = bits(eqsys(*system)[0])
        seen = spied(monkeypatch, NUMPY_SOLVE, together=4)
        assert [x == alone for x in in_threads(*[lambda: bits(eqsys(*system)[0])] * 4)] == [True] * 4
        assert blas_limits() == found
    threads = {t for limits in seen for t in limits.values()}
    assert len(seen) == 4 and len(threads) == 1 and threads != {1}


def test_a_limit_the_caller_puts_back_while_a_solve_runs_stands(monkeypatch):
    """The caller's `with threadpool_limits(1)` ends while another thread's large solve runs (held
    at its factorisation): the limits are what that end put back, not what the solve found."""
    system = imposed_forces(LARGE)
    inside, release = threading.Event(), threading.Event()
    own = np.linalg.solve

    def held(*args):
        inside.set()
        assert release.wait(300)
        return own(*args)

    monkeypatch.setattr(np.linalg, "solve", held)
    with threadpool_limits(3):
        found = blas_limits()
        with threadpool_limits(1):
            solving = threading.Thread(target=lambda: eqsys(*system), daemon=True)
            solving.start()
            assert inside.wait(300)
        release.set()
        solving.join(300)
        assert not solving.is_alive()
        assert blas_limits() == found


# Run in a process of their own (a solve that never ends cannot hang the suite), with the threads
# that OPENBLAS_NUM_THREADS=2 gives: a large dense solve keeps them, a frame's SuperLU wants one.
IN_A_PROCESS = {
    "a frame beside a large eqsys": """
seen = {"solve": [], "splu": []}
for where, name in ((np.linalg, "solve"), (scipy.sparse.linalg, "splu")):
    def spy(*args, own=getattr(where, name), name=name, **kwargs):
        seen[name].append(set(blas_limits().values()))
        return own(*args, **kwargs)
    setattr(where, name, spy)
system = imposed_forces(LARGE)
alone = bits(eqsys(*system)[0])
done = threading.Event()

def frames():
    for _ in range(5000):
        cantilever(pulled=True).solve_statique()
        if done.is_set():
            return

def dense():
    try:
        return [bits(eqsys(*system)[0]) for _ in range(3)]
    finally:
        done.set()

assert [x == alone for x in in_threads(frames, dense)[1]] == [True] * 3
assert seen["solve"][0] != {1} and set(map(frozenset, seen["solve"])) == {frozenset(seen["solve"][0])}
assert len(seen["splu"]) > 1 and all(limits == {1} for limits in seen["splu"])
""",
    "a solve called from a solve": """
class Calling:
    \"\"\"A caller's K that reads as a large matrix (for the threads its solve is given), multiplies
    as a small one, and solves a frame (one thread) whenever it multiplies.\"\"\"

    def __init__(self, K):
        self.K = K

    def __len__(self):
        return LARGE

    def __neg__(self):
        return Calling(-self.K)

    def __mul__(self, other):
        cantilever(pulled=True).solve_statique()
        return self.K * other

K, D, A, B, C = imposed_forces(12)
X = in_threads(lambda: eqsys(Calling(K), D, A, B, C)[0])[0]
assert np.allclose(X, eqsys(K, D, A, B, C)[0], rtol=1e-12, atol=0)
""",
    "a fork while another thread solves": """
inside, release = threading.Event(), threading.Event()
own = scipy.sparse.linalg.splu

def held(*args, **kwargs):
    if threading.current_thread() is not threading.main_thread():
        inside.set()
        assert release.wait(300)
    return own(*args, **kwargs)

scipy.sparse.linalg.splu = held
solving = threading.Thread(target=cantilever(pulled=True).solve_statique)
solving.start()
assert inside.wait(300)
child = os.fork()
if child == 0:  # without the solving thread, whose scope never ends here
    code = 1
    try:
        code = 0 if blas_limits() == found else 2
        cantilever(pulled=True).solve_statique()
        code = code or (0 if blas_limits() == found else 3)
    finally:
        os._exit(code)
release.set()
solving.join()
assert os.waitpid(child, 0)[1] == 0
""",
}


@pytest.mark.parametrize("script", IN_A_PROCESS)
def test_threads_in_a_fresh_process_leave_the_limits_as_found(script):
    code = (
        "import os, threading, warnings\n"
        "import numpy as np, scipy.sparse.linalg\n"
        "from test_blas_threads import *\n"
        "warnings.simplefilter('ignore', PendingDeprecationWarning)\n"
        "found = blas_limits()\n" + IN_A_PROCESS[script] +
        "assert blas_limits() == found, (blas_limits(), found)\n"
    )
    env = dict(os.environ, OPENBLAS_NUM_THREADS="2",
               PYTHONPATH=os.pathsep.join([os.path.dirname(__file__)] + [p for p in sys.path if p]))
    done = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr[-3000:]


def test_a_callers_operator_may_wait_on_a_large_solve_in_another_thread():
    """The written sequence runs the caller's operators outside its BLAS scope: an operator that
    waits for another thread's large solve (which needs other limits than this small system's)
    does not wait for ever on the limits its own solve holds."""
    finished = []

    class Waiting(np.matrix):
        def __neg__(self):
            if not finished:
                other = threading.Thread(target=lambda: finished.append(eqsys(*imposed_forces(LARGE))),
                                         daemon=True)
                other.start()
                other.join(120)
                finished.append(not other.is_alive())
            return np.asarray(self).__neg__().view(np.matrix)

    K = np.asarray([[4.0, 1.0], [1.0, 3.0]]).view(Waiting)
    A = M([[1.0, 0.5], [0.0, 1.0]])  # not diagonal: the written sequence, operator by operator
    X, Y = eqsys(K, M(np.eye(2)), A, M(np.zeros((2, 2))), M([[1.0], [2.0]]))
    assert finished[-1] is True
    X_expected = np.linalg.solve(np.asarray(A), [1.0, 2.0])  # A·X = C, and Y = K·X
    assert np.asarray(X).ravel() == pytest.approx(X_expected, rel=1e-12)
    assert np.asarray(Y).ravel() == pytest.approx(np.asarray(K) @ X_expected, rel=1e-12)
