"""The frame solve holds the cyclic collector's automatic passes off while it runs and leaves the
collector as the caller left it: gc.disable(), gc.enable() or gc.set_threshold() called while it
runs, by the caller's code called from the solve or by another thread, stands."""
import gc
import os
import threading

import pytest

from brantel.elements.planeframe import Noeud, Point, Poutre
from brantel.modele import Modele

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")


class Calling(Poutre):
    """A beam whose stiffness, which the solve reads, runs the caller's `call` first."""

    call = staticmethod(lambda: None)

    def KelemGL(self):
        self.call()
        return super().KelemGL()


def frame(storeys=1, bays=1, beam=Poutre):
    """A frame of storeys x bays, its columns clamped at the foot, pushed sideways at the top left."""
    grid = [[Noeud(Point(6.0 * j, 3.2 * i, 0.0)) for j in range(bays + 1)] for i in range(storeys + 1)]
    for node in grid[0]:
        node.setAppuis([True, True, True])
    grid[-1][0].setForce([10.0, 0.0, 0.0])
    model = Modele()
    columns = [(grid[i - 1][j], grid[i][j]) for i in range(1, storeys + 1) for j in range(bays + 1)]
    beams = [(grid[i][j - 1], grid[i][j]) for i in range(1, storeys + 1) for j in range(1, bays + 1)]
    for a, b in columns + beams:
        element = beam(a, b)
        element.setCarac(210e6, 8e-5, 5e-3, 0, 0.3)
        model.add(element)
    return model


@pytest.fixture(autouse=True)
def collector_as_found():
    enabled, threshold = gc.isenabled(), gc.get_threshold()
    yield
    gc.set_threshold(*threshold)
    (gc.enable if enabled else gc.disable)()


@pytest.mark.parametrize("enabled, call, after, first", [
    (True, gc.disable, False, None),
    (False, gc.enable, True, None),
    (True, lambda: gc.set_threshold(500), True, 500),
    (False, lambda: None, False, None),
])
def test_the_callers_word_from_the_solve_stands(monkeypatch, enabled, call, after, first):
    found = gc.get_threshold()
    (gc.enable if enabled else gc.disable)()
    monkeypatch.setattr(Calling, "call", staticmethod(call))
    frame(beam=Calling).solve_statique()
    assert gc.isenabled() is after
    assert gc.get_threshold() == (found[0] if first is None else first,) + found[1:]


def test_the_callers_word_from_another_thread_stands(monkeypatch):
    """Another thread switches the collector off, then on, each time while a solve runs (the
    beam's stiffness waits for it): each switch is what the solves leave."""
    found = gc.get_threshold()
    in_solve, switched = threading.Event(), threading.Event()

    def handshake():  # once a solve: the first beam read
        if not switched.is_set():
            in_solve.set()
            assert switched.wait(60)

    monkeypatch.setattr(Calling, "call", staticmethod(handshake))
    for switch, after in ((gc.disable, False), (gc.enable, True)):
        switched.clear()
        solving = threading.Thread(target=frame(beam=Calling).solve_statique, daemon=True)
        solving.start()
        assert in_solve.wait(60)
        in_solve.clear()
        switch()
        switched.set()
        solving.join(60)
        assert not solving.is_alive()
        assert gc.isenabled() is after
        assert gc.get_threshold() == found


def test_a_child_forked_while_another_thread_solves_collects_as_found(monkeypatch):
    inside, release = threading.Event(), threading.Event()

    def hold():
        if threading.current_thread() is not threading.main_thread():
            inside.set()
            assert release.wait(60)

    monkeypatch.setattr(Calling, "call", staticmethod(hold))
    gc.enable()
    found = gc.get_threshold()
    solving = threading.Thread(target=frame(beam=Calling).solve_statique, daemon=True)
    solving.start()
    assert inside.wait(60)
    child = os.fork()
    if child == 0:  # without the solving thread, whose pause never ends here
        os._exit(0 if gc.isenabled() and gc.get_threshold() == found else 1)
    release.set()
    solving.join(60)
    assert os.waitpid(child, 0)[1] == 0


def test_no_automatic_pass_during_a_solve():
    """A 20 x 12 frame's solve makes thousands of tracked objects (its results): not one pass."""
    model = frame(20, 12)
    gc.enable()
    passes = []
    gc.callbacks.append(lambda phase, info: passes.append(phase))
    try:
        model.solve_statique()
    finally:
        gc.callbacks.pop()
    assert passes == []
