"""A frame model copies, deep-copies and pickles as a model of plain classes does: the copy is a
model of its own that solves to the same bits and shares nothing with the original."""
import copy
import pickle

import numpy as np
import pytest

from brantel.elements.planeframe import Noeud, Point, Poutre
from brantel.modele import Modele

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")


def portal():
    """Two columns and a beam, fixed at the feet, pushed sideways and loaded at mid-span."""
    corners = [(0, 0), (0, 4), (3, 4), (6, 4), (6, 0)]
    nodes = [Noeud(Point(x, y, 0.0), f"N{i}") for i, (x, y) in enumerate(corners)]
    for n in (nodes[0], nodes[-1]):
        n.setAppuis([True, True, True])
    nodes[1].setForce([10.0, 0.0, 0.0])
    nodes[2].setForce([0.0, -25.0, 0.0])
    model = Modele()
    for a, b in zip(nodes, nodes[1:]):
        beam = Poutre(a, b)
        beam.setCarac(30e6, 5.4e-3, 0.36, 5 / 6, 0.2)
        model.add(beam)
    return model, nodes


def solution(model):
    return [np.array(e.sol).tobytes() for e in model.elements]


COPIES = {
    "deepcopy": copy.deepcopy,
    **{f"pickle {p}": (lambda p: lambda m: pickle.loads(pickle.dumps(m, p)))(p)
       for p in (2, pickle.DEFAULT_PROTOCOL)},
}


@pytest.mark.parametrize("solved", [False, True])
@pytest.mark.parametrize("how", COPIES)
def test_a_model_copies_and_solves_as_the_original(how, solved):
    model, nodes = portal()
    if solved:
        model.solve_statique()
    twin = COPIES[how](model)
    model.solve_statique()
    twin.solve_statique()
    assert solution(twin) == solution(model)
    ends = [(e.ndA, e.ndB) for e in twin.elements]
    assert all(a is b for (_, a), (b, _) in zip(ends, ends[1:]))  # the nodes stay shared between beams
    def parts(nodes):
        return {id(o) for n in nodes for o in (n, n.point, n.repere, *n.ddls)}

    assert not parts(n for e in twin.elements for n in (e.ndA, e.ndB)) & parts(nodes)
    # the copy is a model of its own: a load changed on it leaves the original's results
    twin.elements[0].ndB.setForce([5.0, 0.0, 0.0])
    twin.solve_statique()
    assert solution(twin) != solution(model)
    before = solution(model)
    model.solve_statique()
    assert solution(model) == before
