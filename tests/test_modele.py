"""The frame model: numbering, assembly, static solution and report, held against closed forms
and an independent stiffness solve written here."""
import math

import numpy as np
import pytest

import brantel.modele as modele
from brantel.elements.planeframe import Noeud, Point, Poutre
from brantel.modele import Modele

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")

E, I, S = 210e6, 8.0e-5, 5.0e-3  # kN/m², m⁴, m²


def value(m):
    assert type(m) is np.matrix and m.shape == (1, 1)
    return m[0, 0]


def cantilever(P, L=3.0, k=0, nu=0.3, n=1):
    """A cantilever in n beams, fixed at x = 0, loaded at its tip."""
    nodes = [Noeud(Point(L * i / n, 0.0, 0.0), f"N{i}") for i in range(n + 1)]
    nodes[0].setAppuis([True, True, True])
    nodes[-1].setForce(P)
    model = Modele()
    for i in range(n):
        b = Poutre(nodes[i], nodes[i + 1], f"B{i}")
        b.setCarac(E, I, S, k, nu)
        model.add(b)
    return model, nodes


@pytest.mark.parametrize("k", [0, 5 / 6])
@pytest.mark.parametrize("n", [1, 3])
def test_cantilever_closed_forms(k, n):
    L, P, H, M = 3.0, -12.0, 40.0, 7.0
    model, nodes = cantilever([H, P, M], L, k=k, n=n)
    assert model.solve_statique() is None
    shear = 0.0 if k == 0 else P * L / (k * S * E / (2 * 1.3))
    tip = nodes[-1].ddls
    assert value(tip[0].u) == pytest.approx(H * L / (E * S), rel=1e-12)
    assert value(tip[1].u) == pytest.approx(P * L**3 / (3 * E * I) + M * L**2 / (2 * E * I) + shear, rel=1e-10)
    assert value(tip[2].u) == pytest.approx(P * L**2 / (2 * E * I) + M * L / (E * I), rel=1e-10)
    base = nodes[0].ddls
    reactions = [value(d.f) for d in base]
    assert reactions == pytest.approx([-H, -P, -(M + P * L)], rel=1e-10)
    # the beam at the support: shear and moment from statics, in the report's sign convention
    first = model.elements[0]
    assert first.sol[1, 0] == pytest.approx(-P, rel=1e-10)
    assert first.sol[2, 0] == pytest.approx(M + P * L, rel=1e-10)


@pytest.mark.parametrize("k", [0, 0.85])
def test_fixed_fixed_beam_with_central_load(k):
    L, P = 4.0, -30.0
    A, C, B = (Noeud(Point(x, 0.0, 0.0)) for x in (0.0, L / 2, L))
    for n in (A, B):
        n.setAppuis([True, True, True])
    C.setForce([0, P, 0])
    model = Modele()
    for a, b in ((A, C), (C, B)):
        p = Poutre(a, b)
        p.setCarac(E, I, S, k, 0.25)
        model.add(p)
    model.solve_statique()
    shear = 0.0 if k == 0 else P * L / (4 * k * S * E / 2.5)
    assert value(C.ddls[1].u) == pytest.approx(P * L**3 / (192 * E * I) + shear, rel=1e-10)
    assert value(A.ddls[2].f) == pytest.approx(-P * L / 8, rel=1e-10)
    assert value(A.ddls[1].f) == pytest.approx(-P / 2, rel=1e-10)


def oracle(beams, supports):
    """Displacements and nodal forces by partitioning the global stiffness.
    beams: (xa, ya, xb, yb, E, I, S, k, nu); nodes are points; supports: point -> list of three
    ("fix", d) | ("spring", kspring, P) per DOF."""
    points = sorted({(b[0], b[1]) for b in beams} | {(b[2], b[3]) for b in beams})
    index = {p: 3 * i for i, p in enumerate(points)}
    n = 3 * len(points)
    K = np.zeros((n, n))
    for xa, ya, xb, yb, e, i_, s, k, nu in beams:
        L = math.hypot(xb - xa, yb - ya)
        c, sn = (xb - xa) / L, (yb - ya) / L
        phi = 0.0 if k == 0 else 12 * e * i_ / (k * s * e / (2 * (1 + nu)) * L**2)
        r = e * i_ / (1 + phi)
        ax = e * s / L
        kl = np.array([
            [ax, 0, 0, -ax, 0, 0],
            [0, 12 * r / L**3, 6 * r / L**2, 0, -12 * r / L**3, 6 * r / L**2],
            [0, 6 * r / L**2, (4 + phi) * r / L, 0, -6 * r / L**2, (2 - phi) * r / L],
            [-ax, 0, 0, ax, 0, 0],
            [0, -12 * r / L**3, -6 * r / L**2, 0, 12 * r / L**3, -6 * r / L**2],
            [0, 6 * r / L**2, (2 - phi) * r / L, 0, -6 * r / L**2, (4 + phi) * r / L]])
        R = np.zeros((6, 6))
        for o in (0, 3):
            R[o:o + 2, o:o + 2] = [[c, -sn], [sn, c]]
            R[o + 2, o + 2] = 1
        dofs = [index[(xa, ya)] + j for j in range(3)] + [index[(xb, yb)] + j for j in range(3)]
        K[np.ix_(dofs, dofs)] += R @ kl @ R.T
    u, Ks, P = np.zeros(n), K.copy(), np.zeros(n)
    fixed = np.zeros(n, bool)
    for p in points:
        for j, spec in enumerate(supports.get(p, [("spring", 0.0, 0.0)] * 3)):
            g = index[p] + j
            if spec[0] == "fix":
                fixed[g], u[g] = True, spec[1]
            else:
                Ks[g, g] += spec[1]
                P[g] = spec[2]
    free = ~fixed
    u[free] = np.linalg.solve(Ks[np.ix_(free, free)], P[free] - Ks[np.ix_(free, fixed)] @ u[fixed])
    return points, index, u, K @ u


def build(beams, supports):
    nodes = {}
    for p in sorted({(b[0], b[1]) for b in beams} | {(b[2], b[3]) for b in beams}):
        nd = nodes[p] = Noeud(Point(p[0], p[1], 0.0), f"{p}")
        specs = supports.get(p)
        if specs:
            nd.setAppuis([s[0] == "fix" and s[1] == 0 for s in specs],
                         [s[1] if s[0] == "spring" else 0 for s in specs])
            nd.setForce([s[2] if s[0] == "spring" else 0 for s in specs])
            if any(s[0] == "fix" and s[1] != 0 for s in specs):
                nd.setDep([s[1] if s[0] == "fix" else 0 for s in specs])
                # setDep imposes every DOF: put back the free ones' relations
                for j, s in enumerate(specs):
                    if s[0] == "spring":
                        nd.ddls[j].a, nd.ddls[j].b, nd.ddls[j].c = s[1], 1, s[2]
    model = Modele()
    for xa, ya, xb, yb, *carac in beams:
        p = Poutre(nodes[(xa, ya)], nodes[(xb, yb)])
        p.setCarac(*carac)
        model.add(p)
    return model, nodes


# A braced two-bay frame: members drawn in every direction (right to left, downwards, up and to
# the left), a spring support, a settlement and loads on several nodes.
FRAME = [
    (0.0, 0.0, 0.0, 4.0, E, I, S, 0, 0),  # up
    (6.0, 4.0, 6.0, 0.0, E, 2 * I, S, 0.8, 0.3),  # down
    (6.0, 4.0, 0.0, 4.0, E, I, S, 0, 0),  # right to left
    (6.0, 4.0, 11.0, 4.0, E, I, S, 0, 0),  # left to right
    (11.0, 0.0, 11.0, 4.0, E, I, S, 0.8, 0.2),  # up
    (6.0, 0.0, 0.0, 4.0, E, I / 10, S / 2, 0, 0),  # up and to the left (brace)
    (11.0, 4.0, 6.0, 0.0, E, I / 10, S / 2, 0, 0),  # down and to the left (brace)
]
SUPPORTS = {
    (0.0, 0.0): [("fix", 0.0)] * 3,
    (6.0, 0.0): [("fix", 0.0), ("fix", -0.004), ("spring", 5e3, 0.0)],  # a settlement, a rotational spring
    (11.0, 0.0): [("spring", 2e4, 0.0), ("fix", 0.0), ("spring", 0.0, 0.0)],  # a horizontal spring, a pin
    (0.0, 4.0): [("spring", 0.0, 25.0), ("spring", 0.0, -60.0), ("spring", 0.0, 0.0)],
    (11.0, 4.0): [("spring", 0.0, 0.0), ("spring", 0.0, -80.0), ("spring", 0.0, 15.0)],
}


def solved_as_the_oracle(beams, supports):
    """The frame solved by the model, every DOF checked against the independent solve."""
    model, nodes = build(beams, supports)
    model.solve_statique()
    points, index, u, f = oracle(beams, supports)
    for p in points:
        for j, d in enumerate(nodes[p].ddls):
            assert value(d.u) == pytest.approx(u[index[p] + j], rel=1e-9, abs=1e-13)
            assert value(d.f) == pytest.approx(f[index[p] + j], rel=1e-9, abs=1e-8)
    return model, nodes, points


def test_frame_of_every_orientation_against_an_independent_solve():
    model, nodes, points = solved_as_the_oracle(FRAME, SUPPORTS)
    # The settlement is met, and the spring DOFs carry f = P − k·u.
    assert value(nodes[(6.0, 0.0)].ddls[1].u) == -0.004
    sp = nodes[(11.0, 0.0)].ddls[0]
    assert value(sp.f) == pytest.approx(-2e4 * value(sp.u), rel=1e-12)
    # Global equilibrium: the nodal forces (loads and reactions) sum to zero, moments about O too.
    fx = sum(value(nodes[p].ddls[0].f) for p in points)
    fy = sum(value(nodes[p].ddls[1].f) for p in points)
    mz = sum(value(nodes[p].ddls[2].f) + p[0] * value(nodes[p].ddls[1].f) - p[1] * value(nodes[p].ddls[0].f)
             for p in points)
    assert abs(fx) < 1e-8 and abs(fy) < 1e-8 and abs(mz) < 1e-7
    # Without span loads each beam carries one normal and one shear force, and its moment
    # varies linearly: MZB − MZA = TY·L.
    for b in model.elements:
        s = b.sol.A.ravel()
        assert s[0] == pytest.approx(s[3], abs=1e-7)
        assert s[1] == pytest.approx(s[4], abs=1e-7)
        assert s[5] - s[2] == pytest.approx(s[1] * b.L, abs=1e-6)


def test_rebound_eqsys_receives_the_dense_matrices():
    seen = []

    def spy(K, D, A, B, C):
        seen.append((K, D, A, B, C))
        return native(K, D, A, B, C)

    native = modele.eqsys
    model, nodes = build(FRAME, SUPPORTS)
    model.solve_statique()
    sparse = [value(d.u) for d in model.ddls]
    modele.eqsys = spy
    try:
        model2, _ = build(FRAME, SUPPORTS)
        model2.solve_statique()
    finally:
        modele.eqsys = native
    K, D, A, B, C = seen[0]
    n = len(model2.ddls)
    assert all(type(x) is np.matrix for x in (K, D, A, B, C))
    assert K.shape == D.shape == A.shape == (n, n) and C.shape == (n, 1)
    assert np.array_equal(D, np.eye(n))
    np.testing.assert_allclose(K, K.T, rtol=1e-12, atol=1e-6)
    np.testing.assert_allclose([value(d.u) for d in model2.ddls], sparse, rtol=1e-9, atol=1e-14)


def test_numbering_assembly_and_report_order():
    A, B, C = Noeud(Point(0, 0, 0), "A"), Noeud(Point(2, 0, 0), "B"), Noeud(Point(2, 3, 0), "C")
    p1, p2 = Poutre(A, B, "AB"), Poutre(C, B, "CB")
    for p in (p1, p2):
        p.setCarac(E, I, S)
    model = Modele()
    assert str(model) == "\nRESULTATS AUX DDL\n*------------------*\n\nRESULTATS AUX MAILLES\n*-------------------*"
    model.add(p1)
    model.add(p2)
    model.add(p2)  # twice: its stiffness counts twice, D is unchanged
    with pytest.raises(ValueError, match="is not in list"):
        model.assemblage("KelemGL")
    model.ass_ddl_()
    assert [id(d) for d in model.ddls] == [id(d) for d in A.ddls + B.ddls + C.ddls]
    K = model.assemblage("KelemGL")
    D = model.assemblage("DelemGL", somme=False)
    assert type(K) is np.matrix and K.shape == (9, 9)
    assert np.array_equal(D, np.eye(9))
    iB, iC = [3, 4, 5], [6, 7, 8]
    expected = 2 * p2.KelemGL()
    np.testing.assert_allclose(K[np.ix_(iC + iB, iC + iB)] - np.pad(p1.KelemGL()[3:, 3:], ((3, 0), (3, 0))),
                               expected, atol=1e-6)
    with pytest.raises(AttributeError):
        model.assemblage("nothing")
    Am, Bm, Cm = model.conditionsLim()
    assert Am.shape == Bm.shape == (9, 9) and Cm.shape == (9, 1) and type(Cm) is np.matrix
    A.setAppuis([True, True, True])
    C.setAppuis([True, True, False])
    B.setForce([10.0, -5.0, 0.0])
    model.solve_statique()
    text = str(model)
    lines = text.split("\n")
    assert lines[:3] == ["", "RESULTATS AUX DDL", "*------------------*"]
    assert lines[3:12] == [str(d) for d in model.ddls]
    assert lines[12:15] == ["", "RESULTATS AUX MAILLES", "*-------------------*"]
    assert "\n".join(lines[15:]) == "\n".join(str(e) for e in (p1, p2, p2))


def test_changed_loads_solve_again():
    """Replacing a node's DOF objects (new supports or loads) used to leave the old ones in the
    numbering with zero rows, and the next solve failed."""
    model, nodes = cantilever([0.0, -10.0, 0.0], n=2)
    model.solve_statique()
    first = value(nodes[-1].ddls[1].u)
    kept = [id(d) for d in model.ddls[:6]]
    nodes[-1].setForce([0.0, -10.0, 0.0])  # the load doubles; the tip's DOF objects are new
    model.solve_statique()
    assert value(nodes[-1].ddls[1].u) == pytest.approx(2 * first, rel=1e-12)
    assert len(model.ddls) == 9
    assert [id(d) for d in model.ddls[:6]] == kept
    assert [id(d) for d in model.ddls[6:]] == [id(d) for d in nodes[-1].ddls]


@pytest.mark.parametrize("case", ["a = b = 0", "mechanism"])
def test_singular_systems_raise_and_write_nothing(case):
    model, nodes = cantilever([0.0, -10.0, 0.0])
    if case == "a = b = 0":
        nodes[1].ddls[0].b = 0
    else:
        for d in nodes[0].ddls:
            d.a, d.b, d.c = 0, 1, 0  # nothing holds the beam
    with pytest.raises(np.linalg.LinAlgError, match="Singular matrix"):
        model.solve_statique()
    assert len(model.ddls) == 6
    assert all(d.u == 0.0 and d.f == 0.0 for d in model.ddls)
    assert model.elements[0].sol == []


def test_module_contents_and_docstrings():
    import eqsys

    assert [k for k in vars(modele) if not k.startswith("__")] == ["numpy", "eqsys", "Modele"]
    assert modele.eqsys is eqsys.eqsys
    assert Modele.add.__doc__ == "Ajout d'un élément au modèle"
    assert Modele.solve_statique.__doc__ == "Résolution du cas de charge statique"
    m = Modele()
    assert m.ddls == [] and m.elements == [] and m.add(1) is None and m.elements == [1]


@pytest.mark.parametrize("felem", [5, None, "nothing"])
def test_assemblage_looks_the_method_up_as_getattr_does(felem):
    empty = Modele()
    assert empty.assemblage(felem).shape == (0, 0)  # no element: nothing is looked up
    model, _ = cantilever([0.0, 1.0, 0.0])
    model.ass_ddl_()
    with pytest.raises((TypeError, AttributeError)) as expected:
        getattr(model.elements[0], felem)
    with pytest.raises(type(expected.value)) as got:
        model.assemblage(felem)
    assert str(got.value) == str(expected.value)


@pytest.mark.parametrize("changed", [0, 1, 2])
def test_a_node_changed_after_a_solve_solves_as_a_fresh_model(changed):
    """Any node (support, middle, tip) given new relations after a solve: its stale DOF objects
    leave the numbering, the others keep their order, its new ones come last, and the solution is
    that of a model built afresh with the final relations."""
    def changes(nodes):
        nodes[changed].setAppuis([False, False, False], [0.0, 3e3, 0.0])  # a spring added
        nodes[changed].setForce([2.0, 0.0, 1.5])

    model, nodes = cantilever([1.0, -10.0, 0.0], n=2)
    model.solve_statique()
    before = [d for d in model.ddls if d not in nodes[changed].ddls]
    changes(nodes)
    model.solve_statique()
    fresh, fresh_nodes = cantilever([1.0, -10.0, 0.0], n=2)
    changes(fresh_nodes)
    fresh.solve_statique()
    assert model.ddls == before + nodes[changed].ddls
    for n, f in zip(nodes, fresh_nodes):
        for d, e in zip(n.ddls, f.ddls):
            assert value(d.u) == pytest.approx(value(e.u), rel=1e-12, abs=1e-15)
            assert value(d.f) == pytest.approx(value(e.f), rel=1e-12, abs=1e-9)


class Growing:
    """A beam whose stiffness, asked once, adds an element to the model being assembled."""

    def __init__(self, beam, model, added):
        self.beam, self.model, self.added = beam, model, added

    def getddls(self):
        return self.beam.getddls()

    def KelemGL(self):
        if self.added is not None:
            self.model.add(self.added)
            self.added = None
        return self.beam.KelemGL()

    def DelemGL(self):
        return self.beam.DelemGL()

    def calcSol(self):
        return self.beam.calcSol()

    def __str__(self):
        return str(self.beam)


@pytest.mark.parametrize("added", ["stranger", "same beam"])
@pytest.mark.parametrize("step", ["solve_statique", "assemblage"])
def test_elements_added_during_the_assembly_wait_for_the_next_one(added, step):
    """An element added by an element method used to be read past the positions table (a crash):
    the assembly runs over the elements it started with."""
    model, nodes = cantilever([0.0, -10.0, 0.0], n=2)
    plain, _ = cantilever([0.0, -10.0, 0.0], n=2)
    plain.solve_statique()
    far = Noeud(Point(9.0, 9.0, 0.0))
    extra = Poutre(nodes[2], far) if added == "stranger" else model.elements[1]
    extra.setCarac(E, I, S)
    model.elements[0] = Growing(model.elements[0], model, extra)
    if step == "assemblage":
        model.ass_ddl_()
        K = model.assemblage("KelemGL")
        assert K.shape == (9, 9) and len(model.elements) == 3
        np.testing.assert_array_equal(K, plain.assemblage("KelemGL"))
        return
    model.solve_statique()
    assert len(model.elements) == 3 and len(model.ddls) == 9
    assert [value(d.u) for d in model.ddls] == pytest.approx([value(d.u) for d in plain.ddls], rel=1e-12, abs=1e-15)


def side_by_side(dx):
    """FRAME and its supports, with a copy dx to the right: a system of two separate parts."""
    beams = FRAME + [(xa + dx, ya, xb + dx, yb, *c) for xa, ya, xb, yb, *c in FRAME]
    supports = {**SUPPORTS, **{(x + dx, y): s for (x, y), s in SUPPORTS.items()}}
    return beams, supports


# A horizontal spring pulling the wrong way, stiffer than the frame: the free DOFs' system stays
# symmetric and regular but is no longer positive definite.
NEGATIVE_SPRING = {**SUPPORTS, (11.0, 0.0): [("spring", -2e6, 0.0), ("fix", 0.0), ("spring", 0.0, 0.0)]}


@pytest.mark.parametrize("beams, supports", [side_by_side(40.0), (FRAME, NEGATIVE_SPRING)],
                         ids=["two separate frames", "not positive definite"])
def test_symmetric_systems_against_an_independent_solve(beams, supports):
    solved_as_the_oracle(beams, supports)


def mechanism_free_abc():
    """The two beams A(0,0)–B(1.3,0.7)–C(2.9,−0.4) without any support."""
    return build([(0.0, 0.0, 1.3, 0.7, E, I, S, 0, 0), (1.3, 0.7, 2.9, -0.4, E, I, S, 0, 0)],
                 {(0.0, 0.0): [("spring", 0.0, 10.0), ("spring", 0.0, -20.0), ("spring", 0.0, 5.0)]})[0]


def mechanism_pinned_beam():
    """One beam held at a single pin: it turns about it."""
    return build([(0.0, 0.0, 2.5, 1.0, E, I, S, 0.8, 0.3)],
                 {(0.0, 0.0): [("fix", 0.0), ("fix", 0.0), ("spring", 0.0, 0.0)],
                  (2.5, 1.0): [("spring", 0.0, 3.0), ("spring", 0.0, -7.0), ("spring", 0.0, 0.0)]})[0]


def mechanism_free_frame():
    """A 30 × 8 frame whose supports were forgotten: rounding keeps its last pivots off zero."""
    model = Modele()
    grid = [[Noeud(Point(6.0 * j, 3.2 * i, 0.0)) for j in range(9)] for i in range(31)]
    for row in grid[1:]:
        row[0].setForce([12.0, -40.0, 0.0])
    for i in range(30):
        for j in range(9):
            for a, b in ((grid[i][j], grid[i + 1][j]),) + (((grid[i + 1][j], grid[i + 1][j + 1]),) if j < 8 else ()):
                p = Poutre(a, b)
                p.setCarac(30e6, 5.4e-3, 0.36, 5 / 6, 0.2)
                model.add(p)
    return model


class Altered:
    """A beam whose matrices are changed by K(matrix) and D(matrix): an element that is not a
    plain symmetric beam, which the general factorisation takes."""

    def __init__(self, beam, K=lambda m: m, D=lambda m: m):
        self.beam, self.K, self.D = beam, K, D

    def getddls(self):
        return self.beam.getddls()

    def KelemGL(self):
        return self.K(np.array(self.beam.KelemGL(), dtype=float))

    def DelemGL(self):
        return self.D(np.array(self.beam.DelemGL(), dtype=float))

    def calcSol(self):
        return self.beam.calcSol()


def skewed(m):
    m[0, 1] *= 1 + 1e-15  # no longer exactly symmetric
    return m


def doubled_identity(m):
    return 2 * m


ALTERATIONS = {"plain": {}, "unsymmetric K": {"K": skewed}, "D not the identity": {"D": doubled_identity}}


def altered(model, how):
    model.elements[:] = [Altered(e, **ALTERATIONS[how]) for e in model.elements]
    return model


@pytest.mark.parametrize("how", ["unsymmetric K", "D not the identity"])
def test_the_general_factorisation_agrees_with_the_dense_algorithm(how):
    sparse, _ = build(FRAME, SUPPORTS)
    altered(sparse, how).solve_statique()
    dense, _ = build(FRAME, SUPPORTS)
    modele.eqsys, native = (lambda *args: native(*args)), modele.eqsys
    try:
        altered(dense, how).solve_statique()
    finally:
        modele.eqsys = native
    for d, e in zip(sparse.ddls, dense.ddls):
        assert value(d.u) == pytest.approx(value(e.u), rel=1e-9, abs=1e-14)
        assert value(d.f) == pytest.approx(value(e.f), rel=1e-9, abs=1e-8)


@pytest.mark.parametrize("how", list(ALTERATIONS))
@pytest.mark.parametrize("make", [mechanism_free_abc, mechanism_pinned_beam, mechanism_free_frame])
def test_mechanisms_raise_singular_matrix_and_write_nothing(make, how):
    model = altered(make(), how)
    with pytest.raises(np.linalg.LinAlgError, match="^Singular matrix$"):
        model.solve_statique()
    assert all(d.u == 0.0 and d.f == 0.0 for d in model.ddls)
    assert all(e.beam.sol == [] for e in model.elements)


@pytest.mark.parametrize("load", [math.nan, math.inf])
def test_a_load_that_is_no_number_goes_through_to_the_results(load):
    """As through numpy's solve: NaN displacements, no LinAlgError."""
    model, nodes = cantilever([load, -10.0, 0.0])
    model.solve_statique()
    assert all(math.isnan(value(d.u)) for d in nodes[1].ddls)


@pytest.mark.parametrize("beams, supports", [
    # springs of 1e-4 kN/m (and kN·m/rad) alone hold members of axial stiffness 7e5 kN/m
    ([(0.0, 0.0, 1.3, 0.7, E, I, S, 0, 0), (1.3, 0.7, 2.9, -0.4, E, I, S, 0, 0)],
     {(0.0, 0.0): [("spring", 1e-4, 10.0), ("spring", 1e-4, -20.0), ("spring", 1e-4, 5.0)]}),
    # a 1 mm member at the support of a 100 m one (12·E·I/L³: 2e17 and 0.2 kN/m)
    ([(0.0, 0.0, 0.001, 0.0, E, I, S, 0, 0), (0.001, 0.0, 100.001, 0.0, E, I, S, 0, 0)],
     {(0.0, 0.0): [("fix", 0.0)] * 3, (100.001, 0.0): [("spring", 0.0, 10.0), ("spring", 0.0, -20.0),
                                                       ("spring", 0.0, 5.0)]}),
    # a 1 cm member at the tip of a 100 m one, drawn at a slope
    ([(0.0, 0.0, 60.0, 80.0, E, I, S, 0, 0), (60.0, 80.0, 60.006, 80.008, E, I, S, 0, 0)],
     {(0.0, 0.0): [("fix", 0.0)] * 3, (60.006, 80.008): [("spring", 0.0, 10.0), ("spring", 0.0, -20.0),
                                                        ("spring", 0.0, 5.0)]}),
], ids=["soft springs", "1 mm at the support of 100 m", "1 cm at the tip of 100 m"])
def test_ill_conditioned_valid_frames_still_solve(beams, supports):
    model, nodes = build(beams, supports)
    model.solve_statique()
    points, index, u, f = oracle(beams, supports)
    got = np.array([value(d.u) for p in points for d in nodes[p].ddls])
    np.testing.assert_allclose(got, u, rtol=1e-5, atol=1e-9 * np.abs(u).max())


@pytest.mark.parametrize("enabled", [True, False])
@pytest.mark.parametrize("fails", [False, True])
def test_the_collector_setting_is_the_callers_after_a_solve(enabled, fails):
    import gc

    model, nodes = cantilever([0.0, -10.0, 0.0], n=2)
    if fails:
        nodes[0].ddls[0].b = 1  # the support lets go of the beam's axis
        nodes[0].ddls[0].a = 0
    seen = []
    model.elements[0] = Altered(model.elements[0],
                                K=lambda m: seen.append((gc.isenabled(), gc.get_threshold()[0])) or m)
    was = gc.isenabled()
    (gc.enable if enabled else gc.disable)()
    try:
        if fails:
            with pytest.raises(np.linalg.LinAlgError):
                model.solve_statique()
        else:
            model.solve_statique()
        assert gc.isenabled() is enabled
        assert seen == [(enabled, 0)]  # automatic passes held off inside the solve, the flag left alone
    finally:
        (gc.enable if was else gc.disable)()


# The model computes the package's own beams itself while nothing overrides them; a subclass, or
# an override on the class or the instance, is called as written. Both give the same bits.
class Called(Poutre):
    pass


def results(model):
    u = [value(d.u) for d in model.ddls]
    f = [value(d.f) for d in model.ddls]
    return np.array(u + f), np.array([b.sol.A.ravel() for b in model.elements])


NUMBER_KINDS = {
    "floats": lambda b: None,
    "ints and numpy numbers": lambda b: setattr(b, "E", int(b.E)) or setattr(b, "I", np.float64(b.I)),
    "one-element arrays": lambda b: setattr(b, "S", np.array([b.S])),  # read by the calls alone
}


@pytest.mark.parametrize("kind", list(NUMBER_KINDS))
@pytest.mark.parametrize("called", ["every beam", "every other beam"])
def test_own_beams_solve_to_the_bits_of_the_calls(kind, called):
    solved = []
    for subclass in (False, True):
        model, _ = build(FRAME, SUPPORTS)
        for i, b in enumerate(model.elements):
            NUMBER_KINDS[kind](b)
            if subclass and (called == "every beam" or i % 2):
                b.__class__ = Called
        model.solve_statique()
        solved.append(results(model))
    (UF, sol), (UF_called, sol_called) = solved
    assert UF.tobytes() == UF_called.tobytes() and sol.tobytes() == sol_called.tobytes()


def counting(original, calls):
    def method(self, *args):
        calls.append(self)
        return original(self, *args)
    return method


def solved_forces(model):
    model.solve_statique()
    return results(model)[1]


@pytest.mark.parametrize("where", ["class", "instance"])
@pytest.mark.parametrize("name, step, times", [
    ("getddls", lambda m: m.ass_ddl_() or np.array([id(d) for d in m.ddls], dtype=float), 1),
    ("KelemGL", lambda m: m.assemblage("KelemGL"), 1),
    ("kelem", lambda m: m.assemblage("KelemGL"), 1),
    ("loc2GL", lambda m: m.assemblage("KelemGL"), 1),
    ("rotation", lambda m: m.assemblage("KelemGL"), 1),
    ("DelemGL", lambda m: m.assemblage("DelemGL", somme=False), 1),
    ("calcSol", solved_forces, 1),
    ("kelem", solved_forces, 2),  # for the stiffness, then for the results
    ("rotation", solved_forces, 2),
])
def test_an_overridden_beam_method_is_called(monkeypatch, name, step, times, where):
    model, _ = build(FRAME, SUPPORTS)
    model.ass_ddl_()
    expected = step(model)
    calls = []
    if where == "class":
        monkeypatch.setattr(Poutre, name, counting(getattr(Poutre, name), calls))
        overridden = model.elements
    else:
        b = model.elements[1]
        setattr(b, name, counting(getattr(Poutre, name), calls).__get__(b))
        overridden = [b]
    got = step(model)
    assert [id(b) for b in calls] == [id(b) for b in overridden] * times
    np.testing.assert_allclose(got, expected, rtol=1e-12, atol=1e-6)


@pytest.mark.parametrize("where", ["class", "instance"])
def test_an_overriding_stiffness_is_the_one_solved(monkeypatch, where):
    stiffer = [b for b in FRAME]
    stiffer[2] = stiffer[2][:4] + (2 * E,) + stiffer[2][5:]
    if where == "class":
        stiffer = [b[:4] + (2 * b[4],) + b[5:] for b in FRAME]
    expected, _ = build(stiffer, SUPPORTS)
    expected.solve_statique()
    model, _ = build(FRAME, SUPPORTS)
    own = Poutre.KelemGL
    doubled = lambda self: 2 * own(self)  # noqa: E731: exactly the stiffness of 2 E
    if where == "class":
        monkeypatch.setattr(Poutre, "KelemGL", doubled)
    else:
        model.elements[2].KelemGL = doubled.__get__(model.elements[2])
    model.solve_statique()
    assert results(model)[0].tobytes() == results(expected)[0].tobytes()


@pytest.mark.parametrize("spoil, error", [
    (lambda b: b.__dict__.clear(), AttributeError),  # no characteristics before setCarac
    (lambda b: b.setCarac(E, I, S, 0.8, -1), ZeroDivisionError),  # nu = -1 with shear
    (lambda b: b.setCarac(E, I, S, 0.8, -1.0), ZeroDivisionError),
    (lambda b: setattr(b, "L", 0.0), ZeroDivisionError),
    (lambda b: setattr(b, "L", 1e-110), ZeroDivisionError),  # L**3 underflows
    (lambda b: setattr(b, "E", "210e6"), TypeError),
    (lambda b: setattr(b, "I", 10 ** 400), OverflowError),
    (lambda b: setattr(b.repere, "x", None), AttributeError),
])
def test_an_own_beam_raises_what_its_call_raises(spoil, error):
    model, _ = build(FRAME, SUPPORTS)
    b = model.elements[3]
    ndA, ndB, repere = b.ndA, b.ndB, b.repere
    spoil(b)
    b.ndA, b.ndB, b.repere = ndA, ndB, repere
    with pytest.raises(Exception) as called:
        b.KelemGL()
    with pytest.raises(Exception) as solved:
        model.solve_statique()
    assert type(solved.value) is type(called.value)
    assert str(solved.value) == str(called.value)


@pytest.mark.parametrize("dtype", [np.float32, ">f8", object])
def test_results_read_the_displacements_as_the_beam_reads_them(dtype):
    native = modele.eqsys
    modele.eqsys = lambda *a: [np.matrix(np.asarray(x).astype(dtype)) for x in native(*a)]
    model, _ = build(FRAME, SUPPORTS)
    try:
        model.solve_statique()
    finally:
        modele.eqsys = native
    for b in model.elements:
        sol = b.sol.copy()
        b.calcSol()
        assert sol.tobytes() == b.sol.tobytes()


def stiffening(beam, target):
    """beam's own DelemGL, which first stiffens target: a caller's code run between the beams'
    stiffness and their results, while every getddls and KelemGL is the package's own."""
    def DelemGL():
        target.E = 2 * target.E
        return Poutre.DelemGL(beam)
    return DelemGL


@pytest.mark.parametrize("stiffened", [False, True])
def test_the_results_read_each_beam_as_calcsol_would_after_the_solve(stiffened):
    model, _ = build(FRAME, SUPPORTS)
    if stiffened:
        model.elements[1].DelemGL = stiffening(model.elements[1], model.elements[0])
    model.solve_statique()
    solved = [b.sol for b in model.elements]
    for b in model.elements:
        b.calcSol()
        assert type(b.sol) is np.matrix and b.sol.shape == (6, 1)
    assert all(s.tobytes() == b.sol.tobytes() for s, b in zip(solved, model.elements))
    solved[0][:] = 0.0  # each beam's results its own
    assert all(s.tobytes() == b.sol.tobytes() for s, b in zip(solved[1:], model.elements[1:]))
