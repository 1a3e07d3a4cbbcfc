"""The frame model on a caller's unusual objects: element methods, DOF classes, nodes and frames
whose code changes the model's lists or a beam while the solve reads them. Each must give a
sound result (the one the calls would give on the same state) or a Python exception, never a
crash or results written where nothing was solved."""
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import brantel.modele as modele
from brantel.elements.planeframe import DLL, Noeud, Point, Poutre
from brantel.modele import Modele

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")

E, I, S = 210e6, 8.0e-5, 5.0e-3


def portal(node_class=Noeud):
    """A fixed-base portal frame, loaded sideways and down; its nodes and the model."""
    nodes = [node_class(Point(x, y, 0.0), f"N{i}")
             for i, (x, y) in enumerate([(0.0, 0.0), (0.0, 3.0), (5.0, 3.0), (5.0, 0.0)])]
    for n in (nodes[0], nodes[3]):
        n.setAppuis([True, True, True])
    nodes[1].setForce([10.0, -20.0, 0.0])
    nodes[2].setForce([0.0, -20.0, 5.0])
    model = Modele()
    for a, b in zip(nodes, nodes[1:]):
        beam = Poutre(a, b)
        beam.setCarac(E, I, S, 0.8, 0.3)
        model.add(beam)
    return model, nodes


def displacements(ddls):
    """Every u, then every f, of the DOFs given."""
    return np.array([np.asarray(getattr(d, x)).item() for x in "uf" for d in ddls])


@pytest.fixture(scope="module")
def plain():
    model, _ = portal()
    model.solve_statique()
    return displacements(model.ddls), [b.sol.copy() for b in model.elements]


def test_a_dof_added_during_the_solve_gets_no_row_past_the_column(plain):
    """A DOF that an element method appends to the model's list was never solved: the results go
    to the DOFs that were (a view past the end of the solution column corrupted the heap)."""
    model, _ = portal()
    added = []

    class Adding(Poutre):
        def KelemGL(self):
            if not added:
                added.append(DLL())
                model.ddls.append(added[-1])
            return Poutre.KelemGL(self)

    model.elements[1].__class__ = Adding
    model.solve_statique()
    assert len(model.ddls) == 13
    solved = model.ddls[:12]
    assert np.array_equal(displacements(solved), plain[0])
    assert all(d.u == 0.0 and d.f == 0.0 for d in added)  # as made: untouched
    assert all(np.array_equal(b.sol, s) for b, s in zip(model.elements, plain[1]))
    model.ddls[12:] = []  # the strays out, the model solves as ever
    model.solve_statique()
    assert np.array_equal(displacements(model.ddls), plain[0])


class Meddling:
    """What a DOF's code does to a list while the model compares, reads or writes it: a bounded
    number of times, so that a loop that follows a growing list ends."""

    def __init__(self, action, times=40):
        self.action, self.left, self.target = action, times, None

    def __call__(self):
        if self.target is None or self.left <= 0:
            return
        target = self.target()
        if self.action == "grow":
            target.append(DLL())
        elif len(target) >= 3:  # a list with entries still to be read past the one compared
            target.clear()
        else:
            return
        self.left -= 1
        # the memory a list gave back, taken again and filled: a pointer kept into it then reads junk
        self.junk = [bytes([0xA5]) * size for size in range(1, 400) for _ in range(4)]


def dof_class(base, meddle, hooked):
    """A DOF class whose `hooked` operation (== or writing u) first meddles."""
    namespace = {"__hash__": object.__hash__}
    if base is object:
        namespace.update(a=0, b=1, c=0, u=0.0, f=0.0, ra=0.0, id="")
    if hooked == "==":
        namespace["__eq__"] = lambda self, other: meddle() or self is other
    else:
        namespace["u"] = property(lambda self: self.__dict__.get("_u", 0.0),
                                  lambda self, v: meddle() or self.__dict__.__setitem__("_u", v))
    return type("Hostile", (base,), namespace)


def hostile_portal(base, meddle, hooked):
    cls = dof_class(base, meddle, hooked)
    model, nodes = portal()
    for n in nodes:
        fresh = []
        for d in n.ddls:
            h = cls()
            h.a, h.b, h.c = d.a, d.b, d.c
            fresh.append(h)
        n.ddls = fresh
    return model, [d for n in nodes for d in n.ddls]  # in the order the model numbers them


class Keeping(Poutre):
    """A beam that keeps the list its getddls returns."""

    def getddls(self):
        self.kept = Poutre.getddls(self)
        return self.kept


@pytest.mark.parametrize("base", [DLL, object], ids=["DLL subclass", "plain class"])
@pytest.mark.parametrize("action", ["grow", "clear"])
@pytest.mark.parametrize("hooked, target, rebound", [
    ("==", "model.ddls", False),
    ("==", "getddls list", False),
    ("==", "model.ddls", True),  # the dense steps: ass_ddl_, assemblage, conditionsLim
    ("u", "model.ddls", False),
])
def test_dof_code_that_changes_a_list_being_read(plain, base, action, hooked, target, rebound):
    """The numbering, the index of DOFs, the relations read and the results written used to hold a
    pointer into the caller's list across the DOF's code (use after free, a crash): they end on
    a result or a Python exception, and the model solves again once the DOFs behave."""
    meddle = Meddling(action)
    model, dofs = hostile_portal(base, meddle, hooked)
    if target == "getddls list":
        for b in model.elements:
            b.__class__ = Keeping
    native = modele.eqsys
    if rebound:
        modele.eqsys = lambda *a: native(*a)
    try:
        if target == "model.ddls":
            meddle.target = lambda: model.ddls
        else:  # the list the first beam's getddls returned, the first the numbering reads
            meddle.target = lambda: model.elements[0].kept
        try:
            model.solve_statique()
            str(model)
        except Exception:
            assert hooked == "=="  # a sound end for a numbering the comparisons keep changing
        else:
            if hooked == "u":  # the DOFs solved get their results, the others none
                np.testing.assert_allclose(displacements(dofs), plain[0], rtol=1e-12, atol=1e-15)
                solved = {id(d) for d in dofs}
                assert all(d.u == 0.0 for d in model.ddls if id(d) not in solved)
        meddle.left = 0
        model.ddls[:] = []
        model.solve_statique()
    finally:
        modele.eqsys = native
    np.testing.assert_allclose(displacements(model.ddls), plain[0], rtol=1e-12, atol=1e-15)


class FrameSwapping(Noeud):
    """A node whose frame, when read, stiffens a beam (once): a caller's code run while the
    solve reads the beams' stiffness."""

    target = None

    @property
    def repere(self):
        if FrameSwapping.target is not None:
            FrameSwapping.target.E = 2 * E
        return self.__dict__["repere"]

    @repere.setter
    def repere(self, value):
        self.__dict__["repere"] = value


def test_end_forces_are_what_calcsol_gives_after_a_node_frame_ran_code():
    """End forces used to come from the stiffness pass's reading of each beam whenever no element
    method had run as a call, though reading a node subclass's frame runs the caller's code."""
    model, nodes = portal(FrameSwapping)
    FrameSwapping.target = model.elements[0]
    try:
        model.solve_statique()
        solved = [b.sol.copy() for b in model.elements]
        for b, s in zip(model.elements, solved):
            b.calcSol()
            np.testing.assert_array_equal(s, b.sol)
    finally:
        FrameSwapping.target = None


def test_only_a_missing_attribute_sends_a_beam_to_its_call(monkeypatch):
    """Reading a beam natively used to swallow any exception (KeyboardInterrupt included) and fall
    back on the call, which then succeeded: only AttributeError means "not one of ours"."""
    model, _ = portal()
    raised = []

    def length(self):
        if not raised:
            raised.append(self)
            raise KeyboardInterrupt
        return self.__dict__["L"]

    monkeypatch.setattr(Poutre, "L", property(length, lambda self, v: self.__dict__.__setitem__("L", v)),
                        raising=False)
    with pytest.raises(KeyboardInterrupt):
        model.solve_statique()


def test_the_plain_dof_class_is_the_bindings_not_a_rebound_name():
    """A DOF class bound under geometrie's name before the first solve used to be taken for the
    package's own, its writes of u trusted to run no code: the end forces then came from the
    stiffness pass although the caller's setter had changed a beam."""
    script = textwrap.dedent("""
        import numpy as np
        import brantel.geometrie as g
        target = []

        class Tracking(g.DLL):
            @property
            def u(self):
                return self.__dict__.get("_u", 0.0)

            @u.setter
            def u(self, v):
                if target:
                    target[0].E = 2 * 210e6
                self.__dict__["_u"] = v

        g.DLL = Tracking
        from brantel.elements.planeframe import Noeud, Point, Poutre
        from brantel.modele import Modele
        a, b = Noeud(Point(0.0, 0.0, 0.0)), Noeud(Point(3.0, 0.0, 0.0))
        for d in a.ddls:
            d.a, d.b = 1, 0  # fixed
        b.ddls[1].c = -10.0  # (a relation added by setForce would be geometrie's own DOF)
        assert all(type(d) is Tracking for d in a.ddls + b.ddls)
        beam = Poutre(a, b)
        beam.setCarac(210e6, 8e-5, 5e-3)
        m = Modele()
        m.add(beam)
        target.append(beam)
        m.solve_statique()
        solved = beam.sol.copy()
        beam.calcSol()
        print(np.array_equal(solved, beam.sol))
    """)
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    assert out.stdout.split() == ["True"]


def unaligned_column(x):
    """x as a float column stored one byte off the alignment of a double."""
    a = np.asarray(x, dtype=float)
    out = np.zeros(a.size * 8 + 1, np.uint8)[1:].view(float).reshape(a.shape)
    out[...] = a
    assert not out.flags.aligned
    return out.view(np.matrix)


def test_results_read_unaligned_displacements(plain):
    """The results read a DOF's 1 x 1 displacement wherever its array keeps it (a double read
    through a misaligned pointer is undefined behaviour)."""
    native = modele.eqsys
    modele.eqsys = lambda *a: [unaligned_column(x) for x in native(*a)]
    model, _ = portal()
    try:
        model.solve_statique()
    finally:
        modele.eqsys = native
    for b, s in zip(model.elements, plain[1]):
        solved = b.sol.copy()
        b.calcSol()
        assert solved.tobytes() == b.sol.tobytes()
        np.testing.assert_allclose(np.asarray(solved), np.asarray(s), rtol=1e-9)


def test_the_packages_own_frames_are_read_natively():
    """Nodes, frames, points and DOFs of the package's own classes are read without a call: the
    end forces then come with the solve, every beam's a view of one column."""
    model, _ = portal()
    model.solve_statique()
    column = model.elements[0].sol.base
    assert column is not None and all(b.sol.base is column for b in model.elements)
