"""Frame nodes and the plane Timoshenko beam of brantel.elements.planeframe."""
import inspect
import math

import numpy as np
import pytest

import brantel.elements.planeframe as pf
from brantel.elements.planeframe import DLL, Noeud, Point, Poutre, Repere

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")


def relation(d):
    return (d.a, d.b, d.c)


def beam(xa, ya, xb, yb, *carac, name="P"):
    A, B = Noeud(Point(xa, ya, 0), "A"), Noeud(Point(xb, yb, 0), "B")
    p = Poutre(A, B, name)
    p.setCarac(*carac)
    return p


def test_module_binds_geometrie_names_then_the_classes():
    import geometrie

    public = [k for k in vars(pf) if not k.startswith("__")]
    assert public == ["Point", "Repere", "ID", "DLL", "numpy", "Noeud", "Poutre"]
    assert pf.DLL is geometrie.DLL and pf.Point is geometrie.Point


def test_node_attributes_and_shared_default_frame():
    n1, n2 = Noeud(Point(1, 2, 0)), Noeud(Point(0, 0, 0), name="N2")
    assert list(vars(n1)) == ["point", "repere", "deg", "ddls", "id"]
    assert n1.deg == 3 and len(n1.ddls) == 3 and len({id(d) for d in n1.ddls}) == 3
    assert all(isinstance(d, DLL) and relation(d) == (0, 1, 0) for d in n1.ddls)
    assert str(n2.id) == "N2" and str(n1.id) == ""
    assert tuple(n1.repere.x) == tuple(n2.repere.x) == (1.0, 0.0, 0.0)
    turned = Noeud(Point(0, 0, 0), repere=Repere().rotate(Point(0, 0, 1), 30, degres=True))
    assert tuple(turned.repere.x) == pytest.approx((math.cos(math.pi / 6), 0.5, 0.0))


def test_supports_springs_loads_and_settlements_as_relations():
    n = Noeud(Point(0, 0, 0))
    n.setAppuis([True, False, True], [0, 5.0, 0])
    assert [relation(d) for d in n.ddls] == [(1, 0, 0), (5.0, 1, 0), (1, 0, 0)]
    n.setForce([3.0, 4.0, 7.0, 99.0])  # the fourth item is ignored
    n.setForce([1.0, 1.0, 1.0])
    # a blocked DOF stays blocked; the spring DOF reads 5u + f = 4 + 1
    assert [relation(d) for d in n.ddls] == [(1, 0, 0), (5.0, 1, 5.0), (1, 0, 0)]
    m = Noeud(Point(0, 0, 0))
    m.setAppuis()
    assert [relation(d) for d in m.ddls] == [(0, 1, 0)] * 3
    m.setDep([0.0, -0.01, 0.0])
    assert [relation(d) for d in m.ddls] == [(1, 0, 0.0), (1, 0, -0.01), (1, 0, 0.0)]


@pytest.mark.parametrize(
    "method, args, message",
    [
        ("setAppuis", ([True, True],), "Vecteur de taille insuffisante"),
        ("setAppuis", ([True] * 3, [1, 2]), "Vecteur de taille insuffisante"),
        ("setForce", ([1, 2],), "Vecteur force de taille insuffisante"),
        ("setDep", ([1, 2],), "Vecteur force de taille insuffisante"),
    ],
)
def test_short_vectors_change_nothing(method, args, message):
    n = Noeud(Point(0, 0, 0))
    before = list(n.ddls)
    with pytest.raises(Exception, match=message) as info:
        getattr(n, method)(*args)
    assert type(info.value) is Exception
    assert n.ddls == before


def test_kelem_without_shear():
    K = beam(0, 0, 1, 0, 1, 1, 1).kelem()
    assert type(K) is list and all(type(v) is float for row in K for v in row)
    assert K[0] == [1.0, 0.0, 0.0, -1.0, 0.0, 0.0]
    assert K[1] == [0.0, 12.0, 6.0, 0.0, -12.0, 6.0]
    assert K[2] == [0.0, 6.0, 4.0, 0.0, -6.0, 2.0]


def test_kelem_with_shear_keeps_the_axial_stiffness():
    # E=2, I=1, S=12, k=1, nu=0, L=1: G = 1, phi = 2, bending factor 1/3; axial ES/L = 24.
    K = np.array(beam(0, 0, 1, 0, 2, 1, 12, 1, 0).kelem())
    expected = np.array([
        [24, 0, 0, -24, 0, 0], [0, 8, 4, 0, -8, 4], [0, 4, 4, 0, -4, 0],
        [-24, 0, 0, 24, 0, 0], [0, -8, -4, 0, 8, -4], [0, 4, 0, 0, -4, 4]], float)
    np.testing.assert_allclose(K, expected, rtol=1e-15)


def turning(theta):
    c, s = math.cos(theta), math.sin(theta)
    T = np.zeros((6, 6))
    for o in (0, 3):
        T[o:o + 2, o:o + 2] = [[c, -s], [s, c]]
        T[o + 2, o + 2] = 1
    return T


@pytest.mark.parametrize("deg", [0, 30, 90, 135, 180, 210, 270, 300])
def test_stiffness_in_node_axes_for_every_orientation(deg):
    t = math.radians(deg)
    p = beam(1.0, 2.0, 1.0 + 3 * math.cos(t), 2.0 + 3 * math.sin(t), 210.0, 2.0, 0.5, 0.8, 0.3)
    T = turning(t)
    np.testing.assert_allclose(p.rotation(), T, atol=1e-15)
    expected = T @ np.array(p.kelem()) @ T.T
    KG = p.KelemGL()
    assert type(KG) is np.matrix and KG.shape == (6, 6)
    np.testing.assert_allclose(KG, expected, rtol=1e-12, atol=1e-12)
    np.testing.assert_allclose(p.loc2GL(p.kelem()), expected, rtol=1e-12, atol=1e-12)


def test_rotation_against_a_turned_node_frame():
    A = Noeud(Point(0, 0, 0), repere=Repere().rotate(Point(0, 0, 1), 90, degres=True))
    B = Noeud(Point(0, 2, 0))
    p = Poutre(A, B)  # axis along global y: along A's x axis, 90° from B's
    R = p.rotation()
    np.testing.assert_allclose(R[:3, :3], np.eye(3), atol=1e-15)
    np.testing.assert_allclose(R[3:, 3:], turning(math.pi / 2)[:3, :3], atol=1e-15)


def test_calcSol_end_forces_and_report():
    p = beam(0, 0, 1, 0, 2, 1, 12, 1, 0, name="B1")
    for d in p.getddls():
        d.u = np.matrix([[0.0]])
    p.ndB.ddls[1].u = np.matrix([[1.0]])
    assert p.calcSol() is None
    assert type(p.sol) is np.matrix and p.sol.shape == (6, 1)
    assert p.sol.ravel().tolist()[0] == [0.0, -8.0, 4.0, 0.0, -8.0, -4.0]
    assert math.copysign(1, p.sol[3, 0]) == -1.0  # NXB holds a negative zero
    assert str(p) == (
        "POUTRE B1\n"
        "   NXA  +0.000e+00  TYA  -8.000e+00  MZA  +4.000e+00  (NOEUD A)\n"
        "   NXB  -0.000e+00  TYB  -8.000e+00  MZB  -4.000e+00  (NOEUD B)")


def test_node_report():
    n = Noeud(Point(1.5, -2, 0), "N7")
    n.setAppuis([True, False, False], [0, 250.0, 0])
    values = [(1e-3, 12.5), (-2.5e-4, -1234567.0), (0.0, 0.0)]
    for d, (u, f) in zip(n.ddls, values):
        d.u, d.f = np.matrix([[u]]), np.matrix([[f]])
    n.ddls[1].ra = 0.5
    text = str(n)
    assert text == (
        "NOEUD N7\n"
        "   " + str(n.point) + "\n"
        "   DX   +1.000e-03  DY   -2.500e-04  ROT  +0.000e+00  \n"
        "   FX   +1.250e+01  FY   -1.235e+06  MZ   +0.000e+00  \n"
        f"   A    +1.000e+00  B    +0.000e+00  C    +0.000e+00  ({n.ddls[0].id})\n"
        f"   A    +2.500e+02  B    +1.000e+00  C    +0.000e+00  ({n.ddls[1].id})\n"
        f"   A    +0.000e+00  B    +1.000e+00  C    +0.000e+00  ({n.ddls[2].id})\n")


def test_beam_accessors_and_failures():
    p = beam(0, 0, 4, 3, 1, 1, 1)
    assert p.L == 5.0 and p.sol == [] and str(p.id) == "P"
    assert p.getddls() == p.ndA.ddls + p.ndB.ddls
    assert all(x is y for x, y in zip(p.getddls(), p.ndA.ddls + p.ndB.ddls))
    assert np.array_equal(p.DelemGL(), np.identity(12))
    assert not p.kelem_geo().any() and p.kelem_geo().shape == (6, 6)
    assert not p.KgeomGL().any()
    with pytest.raises(IndexError):
        str(p)  # no end forces before calcSol
    with pytest.raises(AttributeError):
        Poutre(p.ndA, p.ndB).kelem()
    p.setCarac(1, 1, 1, k=1, nu=-1)
    with pytest.raises(ZeroDivisionError):
        p.kelem()


def test_subclass_stiffness_is_heard():
    class Stiffer(Poutre):
        def kelem(self):
            return [[2 * v for v in row] for row in super().kelem()]

    A, B = Noeud(Point(0, 0, 0)), Noeud(Point(0, 2, 0))
    s, p = Stiffer(A, B), Poutre(A, B)
    s.setCarac(3, 1, 2)
    p.setCarac(3, 1, 2)
    np.testing.assert_allclose(s.KelemGL(), 2 * p.KelemGL())


@pytest.mark.parametrize("raised", [KeyboardInterrupt, MemoryError])
def test_an_interrupt_reading_an_overriding_stiffness_reaches_the_caller(raised):
    class Interrupting:
        def __float__(self):
            raise raised

    class Overriding(Poutre):
        def kelem(self):
            rows = [[0.0] * 6 for _ in range(6)]
            rows[2][3] = Interrupting()
            return rows

    beam = Overriding(Noeud(Point(0.0, 0.0, 0.0)), Noeud(Point(1.0, 0.0, 0.0)))
    beam.setCarac(1.0, 1.0, 1.0)
    with pytest.raises(raised):
        beam.KelemGL()


def test_docstrings_and_signatures():
    import inspect

    assert Noeud.setAppuis.__doc__ == "Definition des appuis"
    assert Noeud.setForce.__doc__ == Noeud.setDep.__doc__ == "Application d'une force à un noeud"
    assert Poutre.rotation.__doc__ == " Rotation du repère de l'élément au repère des noeuds extrémité"
    assert Poutre.DelemGL.__doc__ == "Matrice identité dans le cas des poutres"
    assert Poutre.kelem.__doc__ == "Matrice élémentaire dans le plan exprimée dans le repère local de la poutre"
    assert Poutre.KelemGL.__doc__ == (
        "Matrice élémentaire dans le plan exprimée dans les degrés de liberté des noeuds extrémité")
    assert Poutre.calcSol.__doc__ is None and Noeud.__str__.__doc__ is None
    assert str(inspect.signature(Poutre)) == "(noeudA, noeudB, name='')"
    assert str(inspect.signature(Poutre.setCarac)) == "(self, E, I, S, k=0, nu=0)"


def written_kelem(E, I, S, k, nu, L):
    """The shear factor of the written local stiffness, by the interpreter's own arithmetic."""
    phi = 0
    if k != 0:
        G = E / (2 * (1 + nu))
        phi = 12 * E * I / (k * S * G * L**2)
    return 1 / (phi + 1)


@pytest.mark.parametrize("carac", [
    (1, 1, 1, 1, -1),  # nu = -1: no shear modulus
    (2.0, 1.0, 0.0, 1, 0),  # a shear area of zero
    (2.0, 1.0, 12.0, -2.0, 0.0),  # phi = -1: the shear factor divides by zero
])
def test_kelem_vanishing_divisors_raise_as_the_interpreter_does(carac):
    with pytest.raises(ZeroDivisionError):
        written_kelem(*carac, 1.0)
    p = beam(0, 0, 1, 0, *carac)
    for method in ("kelem", "KelemGL"):
        with pytest.raises(ZeroDivisionError):
            getattr(p, method)()


@pytest.mark.parametrize("bad", [None, "1.0", [[1.0, 0.0], [0.0, 1.0]]])
def test_an_overriding_rotation_must_give_a_matrix(bad):
    """A subclass's rotation that gives no 6 x 6 matrix fails the end forces; it never reads as
    zeros. A sound one is used as given."""
    class Turned(Poutre):
        def rotation(self):
            return self.given

    p = Turned(Noeud(Point(0, 0, 0)), Noeud(Point(2, 0, 0)))
    p.setCarac(3.0, 1.0, 2.0)
    for d in p.getddls():
        d.u = np.matrix([[0.0]])
    p.ndB.ddls[0].u = np.matrix([[0.5]])
    p.given = bad
    with pytest.raises(TypeError):
        p.calcSol()
    assert p.sol == []
    # node axes turned by 90°: nodal DX is the local -DY, so the bar only bends
    quarter = np.round(turning(math.pi / 2))
    p.given = quarter.tolist()
    p.calcSol()
    local = np.array(p.kelem()) @ (quarter.T @ [0, 0, 0, 0.5, 0, 0])
    local[2:5] *= -1
    np.testing.assert_allclose(p.sol.A.ravel(), local, rtol=1e-15)
    assert p.sol[0, 0] == 0 and p.sol[1, 0] != 0


@pytest.mark.parametrize("value", [None, "1.0", b"1"])
def test_report_numbers_are_read_as_the_percent_format_reads_them(value):
    n = Noeud(Point(0, 0, 0), "N")
    for d in n.ddls:
        d.u = d.f = np.matrix([[0.0]])
    n.ddls[1].u = value
    with pytest.raises(TypeError) as expected:
        "%+12.3e" % (value,)
    with pytest.raises(TypeError) as got:
        str(n)
    assert str(got.value) == str(expected.value)


def test_defaults_are_the_shared_objects_of_plain_defs():
    from brantel.elements.planeframe import Noeud, Repere

    name, frame = Noeud.__init__.__defaults__
    assert name == "" and isinstance(frame, Repere)
    assert Noeud.setAppuis.__defaults__ == ([False, False, False], [0, 0, 0])
    blocage, raideur = Noeud.setAppuis.__defaults__
    node = Noeud(Point(0, 0, 0))
    node.setAppuis()
    assert Noeud.setAppuis.__defaults__[0] is blocage and blocage == [False, False, False]
    assert str(inspect.signature(Noeud)) == "(point, name='', repere=%r)" % frame
    with pytest.raises(TypeError, match=r"^Noeud.__init__\(\) missing 1 required positional argument: 'point'$"):
        Noeud()


def written_dof_loop(values, deg):
    """The nodes' written loop over their DOFs: the length check, then range(self.deg)."""
    if len(values) < deg:
        raise Exception("Vecteur de taille insuffisante")
    return list(range(deg))


@pytest.mark.parametrize("deg", [3.0, "3", None])
@pytest.mark.parametrize("method, args", [
    ("setForce", ([1.0, 2.0, 3.0],)),
    ("setDep", ([0.0, 0.0, 0.0],)),
    ("setAppuis", ()),
])
def test_a_deg_that_range_refuses_raises_the_interpreters_type_error(deg, method, args):
    with pytest.raises(TypeError) as expected:
        written_dof_loop([0, 0, 0], deg)
    n = Noeud(Point(0, 0, 0))
    before = list(n.ddls)
    n.deg = deg
    with pytest.raises(TypeError) as got:
        getattr(n, method)(*args)
    assert str(got.value) == str(expected.value)
    assert n.ddls == before


def test_a_deg_with_index_is_counted_as_range_counts_it():
    n = Noeud(Point(0, 0, 0))
    n.deg = np.int64(2)
    n.setForce([1.0, 2.0])
    assert [relation(d) for d in n.ddls] == [(0, 1, 1.0), (0, 1, 2.0), (0, 1, 0)]


@pytest.mark.parametrize("value", [np.array([[1 + 2j]]), np.array(["1.0"]), np.array([None])])
def test_report_numbers_inside_one_element_arrays_are_real_numbers(value):
    n = Noeud(Point(0, 0, 0), "N")
    for d in n.ddls:
        d.u = d.f = np.matrix([[0.0]])
    n.ddls[2].f = value
    with pytest.raises(TypeError):
        str(n)


@pytest.mark.parametrize("length, shear", [(1e-120, 0), (1e-108, 0), (1e-160, 0), (1e-120, 5 / 6)])
def test_a_beam_whose_powers_of_L_underflow_divides_by_zero(length, shear):
    with pytest.raises(ZeroDivisionError):
        12 * 1.0 * 1.0 / length**3  # the written row 1; L itself is not zero
    assert length != 0
    p = beam(0, 0, length, 0, 1.0, 1.0, 1.0, shear, 0.2)
    assert p.L > 0
    for method in ("kelem", "KelemGL", "calcSol"):
        with pytest.raises(ZeroDivisionError):
            getattr(p, method)()


def test_a_short_beam_whose_powers_stay_finite_keeps_the_written_values():
    L = 1e-100
    K = beam(0, 0, L, 0, 1.0, 1.0, 1.0).kelem()
    assert K[1][1] == 12 * 1.0 / L**3 and K[1][2] == 6 * 1.0 / L**2 and K[0][0] == 1.0 * 1.0 / L
    assert np.isfinite(K).all()


def test_a_zero_length_beam_names_itself_and_its_nodes():
    A, B = Noeud(Point(1, 2, 0), "N1"), Noeud(Point(1.0, 2.0, 0.0), "N2")
    with pytest.raises(ValueError) as raised:
        Poutre(A, B, "P7")
    assert str(raised.value) == "beam 'P7' has zero length: its nodes 'N1' and 'N2' stand at the same point"


def test_nodes_make_their_relations_with_the_written_calls(monkeypatch):
    calls = []

    def recording(*args, **kwargs):
        calls.append((args, kwargs))
        return DLL(*args, **kwargs)

    n = Noeud(Point(0, 0, 0), "N")
    monkeypatch.setattr(pf, "DLL", recording)
    n.setAppuis([True, False, False], [0, 2.0, 0])
    n.setForce([1.0, 2.0, 3.0])
    n.setDep([0.1, 0.2, 0.3])
    Noeud(Point(0, 0, 0))
    assert calls == [
        ((1, 0, 0), {}), ((0, 1, 0), {}), ((2.0, 1, 0), {}), ((0, 1, 0), {}),
        ((), {"c": 1.0}), ((), {"c": 2.0}), ((), {"c": 3.0}),
        ((), {"a": 1, "b": 0, "c": 0.1}), ((), {"a": 1, "b": 0, "c": 0.2}), ((), {"a": 1, "b": 0, "c": 0.3}),
        ((), {}), ((), {}), ((), {}),
    ]
    # the literals are ints, as written
    literal_types = [tuple(map(type, args)) for args, _ in calls[:4]]
    assert literal_types == [(int, int, int), (int, int, int), (float, int, int), (int, int, int)]
    assert {(type(k["a"]), type(k["b"])) for _, k in calls[7:10]} == {(int, int)}
