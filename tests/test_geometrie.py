import copy
import inspect
import math
import pickle
import sys

import numpy as np
import pytest

import brantel.geometrie as g
from brantel.geometrie import DLL, ID, Point, Repere, Segment


def coords(p):
    return tuple(p)


def assert_orthonormal(R):
    axes = [np.array(coords(a)) for a in (R.x, R.y, R.z)]
    assert np.allclose([[a @ b for b in axes] for a in axes], np.eye(3), atol=1e-14)
    assert np.allclose(np.cross(axes[0], axes[1]), axes[2], atol=1e-14)  # right-handed


def test_top_level_name_is_the_package_module():
    import geometrie

    assert geometrie is g


def test_exported_names():
    public = [k for k in vars(g) if not k.startswith("_")]
    assert public == ["np", "logging", "Point", "Segment", "Repere", "ID", "DLL"]
    import logging

    assert g.np is np and g.logging is logging


@pytest.mark.parametrize(
    "obj, expected",
    [
        (Point, "(x, y, z)"),
        (Segment, "(ptA, ptB)"),
        (Repere, "(x=None, y=None, z=None)"),
        (ID, "(name)"),
        (DLL, "(a=0, b=1, c=0)"),
        (Point.passage, "(self, A=None, B=None)"),
        (Point(1, 2, 3).project, "(q)"),
        (Repere.rotate, "(self, axis, angle, degres=True)"),
        (Segment.len, "(self)"),
    ],
)
def test_classes_and_methods_show_their_parameters(obj, expected):
    assert str(inspect.signature(obj)) == expected


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: Point(1), "Point.__init__() missing 2 required positional arguments: 'y' and 'z'"),
        (lambda: Point(1, 2, 3, 4), "Point.__init__() takes 4 positional arguments but 5 were given"),
        (lambda: Point(1, 2, z=3, w=4), "Point.__init__() got an unexpected keyword argument 'w'"),
        (lambda: Segment(Point(0, 0, 0)), "Segment.__init__() missing 1 required positional argument: 'ptB'"),
        (lambda: Repere(1, x=2), "Repere.__init__() got multiple values for argument 'x'"),
        (lambda: ID(), "ID.__init__() missing 1 required positional argument: 'name'"),
        (lambda: DLL(1, 0, 0, 0), "DLL.__init__() takes from 1 to 4 positional arguments but 5 were given"),
        (lambda: Point(1, 2, 3).passage(C=1), "Point.passage() got an unexpected keyword argument 'C'"),
    ],
)
def test_wrong_calls_raise_the_interpreters_type_error(call, message):
    with pytest.raises(TypeError) as raised:
        call()
    assert str(raised.value) == message


@pytest.mark.parametrize(
    "expr, expected",
    [
        (lambda p, q: p + q, (1.5, 2.25, 4.0)),
        (lambda p, q: p - q, (0.5, 1.75, 2.0)),
        (lambda p, q: p * q, (0.5, 0.5, 3.0)),
        (lambda p, q: p / q, (2 * 1.0 - 3 * 0.25, 3 * 0.5 - 1 * 1.0, 1 * 0.25 - 2 * 0.5)),
        (lambda p, q: 2.0 * q, (1.0, 0.5, 2.0)),
        (lambda p, q: q * 2, (1.0, 0.5, 2.0)),
    ],
)
def test_point_arithmetic(expr, expected):
    r = expr(Point(1.0, 2.0, 3.0), Point(0.5, 0.25, 1.0))
    assert isinstance(r, Point) and coords(r) == expected


def test_vector_product_is_the_right_handed_cross_product():
    assert coords(Point(1.0, 0.0, 0.0) / Point(0.0, 1.0, 0.0)) == (0.0, 0.0, 1.0)
    p, q = Point(0.3, -1.2, 2.5), Point(-0.7, 0.4, 1.1)
    assert np.allclose(coords(p / q), np.cross(coords(p), coords(q)), rtol=0, atol=1e-15)


def test_integer_coordinates_stay_integers():
    p = Point(1, 0, 2) + Point(3, 4, 5)
    assert coords(p) == (4, 4, 7) and all(type(c) is int for c in p)
    assert [type(c) for c in 2 * Point(1, 0, 2)] == [int, int, int]
    assert str(Point(0, 0.0, -1)) == "(0, 0.0, -1)"
    assert [str(c) for c in Point(0, 0.0, 1e-05)] == ["0", "0.0", "1e-05"]


@pytest.mark.parametrize("s", [np.float64(2.0), np.float32(2.0), np.int64(2), 2, 2.0])
def test_numbers_scale_points_from_either_side(s):
    p = Point(1.0, -0.5, 0.25)
    for r in (s * p, p * s):
        assert type(r) is Point and coords(r) == (2.0, -1.0, 0.5)


@pytest.mark.parametrize("op", [lambda a, b: a + b, lambda a, b: a - b, lambda a, b: a / b])
@pytest.mark.parametrize("other", [np.float64(1.0), 1.0, "a", [1, 2, 3]])
def test_points_do_not_mix_with_other_operands(op, other):
    p = Point(1.0, 2.0, 3.0)
    with pytest.raises(TypeError):
        op(other, p)
    with pytest.raises(TypeError):
        op(p, other)


def test_length_and_normalisation():
    p = Point(3.0, 4.0, 0.0)
    assert p.norme() == 5.0
    assert p.normer() is None and coords(p) == (0.6, 0.8, 0.0)
    null = Point(0, 0, 0)
    null.normer()
    assert coords(null) == (0, 0, 0) and null.norme() == 0.0


@pytest.mark.parametrize("v", [(0.3, -1.2, 2.5), (3.0, 4.0, 0.0), (1e-150, 1.0, -7.0), (-2.0, 1e10, 3.0)])
def test_normalising_an_ordinary_vector_divides_by_its_length(v):
    p = Point(*v)
    p.normer()
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    assert coords(p) == (v[0] / n, v[1] / n, v[2] / n)


@pytest.mark.parametrize("scale", [1e-300, 1e300])
@pytest.mark.parametrize("v", [(1.0, 0.0, 0.0), (3.0, 4.0, 0.0), (0.3, -1.2, 2.5)])
def test_tiny_and_huge_vectors_give_unit_axes(scale, v):
    n = math.sqrt(sum(c * c for c in v))
    unit = [c / n for c in v]
    big = [c * scale for c in v]
    p = Point(*big)
    p.normer()
    assert coords(p) == pytest.approx(unit, rel=1e-15, abs=1e-16)
    R = Repere(x=Point(*big))
    assert coords(R.x) == pytest.approx(unit, rel=1e-15, abs=1e-16)
    assert_orthonormal(R)
    turned = Repere(x=Point(1.0, 2.0, 3.0)).rotate(Point(*big), 70.0)
    assert_orthonormal(turned)
    expected = Repere(x=Point(1.0, 2.0, 3.0)).rotate(Point(*unit), 70.0)
    assert np.allclose([coords(a) for a in (turned.x, turned.y, turned.z)],
                       [coords(a) for a in (expected.x, expected.y, expected.z)], rtol=0, atol=1e-15)


@pytest.mark.parametrize(
    "build",
    [
        lambda: Repere(x=Point(0, 0, 0)),
        lambda: Repere(x=Point(0.0, -0.0, 0.0)),
        lambda: Segment(Point(1, 2, 3), Point(1.0, 2.0, 3.0)).rep,
        lambda: Repere(x=Point(1.0, 0.0, 0.0), y=Point(-2.0, 0.0, 0.0)),
        lambda: Repere(y=Point(0, 0, 0), z=Point(0.0, 0.0, 1.0)),
        lambda: Repere().rotate(Point(0, 0, 0), 30),
        lambda: Repere(x=Point(1.0, 2.0, 3.0)).rotate(Point(0.0, 0.0, 0.0), 0.5, degres=False),
    ],
)
def test_frames_need_directions(build):
    with pytest.raises(ValueError, match="null"):
        build()


def test_project_is_onto_the_plane_normal_to_the_direction():
    p, q = Point(1.0, 2.0, 3.0), Point(1.0, 1.0, 0.0)
    r = p.project(q)
    assert np.allclose(coords(r), (-0.5, 0.5, 3.0))
    assert abs(sum(r * q)) < 1e-15
    assert coords(Point(1.0, 2.0, 3.0).project(Point(1, 0, 0))) == (0.0, 2.0, 3.0)
    with pytest.raises(ValueError):
        p.project(Point(0, 0, 0))


def test_passage_between_frames():
    R1 = Repere().rotate(Point(0.2, 0.5, 1.0), 37.0)
    R2 = Repere(x=Point(1.0, -2.0, 0.5))
    p = Point(0.3, -1.1, 2.0)
    # the axes of R in global coordinates are the images of the unit points
    assert np.allclose(coords(Point(1, 0, 0).passage(A=R1)), coords(R1.x), atol=1e-15)
    glob = p.passage(A=R1)
    assert np.allclose(coords(glob.passage(B=R1)), coords(p), atol=1e-15)
    assert np.allclose(coords(p.passage(R1, R2)), coords(glob.passage(B=R2)), atol=1e-15)
    assert math.isclose(glob.norme(), p.norme())


def test_frames():
    R = Repere()
    assert [coords(a) for a in (R.x, R.y, R.z)] == [(1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)]
    x, y, z = Point(0.0, 2.0, 0.0), Point(0.0, 0.0, 3.0), Point(6.0, 0.0, 0.0)
    given = Repere(x=x, y=y, z=z)
    assert given.x is x and given.y is y and given.z is z
    unit = given.normer()
    assert [coords(a) for a in (unit.x, unit.y, unit.z)] == [(0.0, 1.0, 0.0), (0.0, 0.0, 1.0), (1.0, 0.0, 0.0)]
    assert coords(given.x) == (0.0, 2.0, 0.0)  # normer returns a new frame


@pytest.mark.parametrize(
    "direction, y",
    [
        ((0.0, 5.0, 0.0), (0.0, 0.0, 1.0)),  # horizontal: y is the global vertical
        ((3.0, 0.0, 4.0), (-0.8, 0.0, 0.6)),  # inclined: the part of Z square to x
        ((0.0, 0.0, 2.0), (1.0, 0.0, 0.0)),  # vertical: the part of X square to x
        ((0.0, 0.0, -2.0), (1.0, 0.0, 0.0)),
    ],
)
def test_frame_along_a_direction(direction, y):
    R = Repere(x=Point(*direction))
    assert np.allclose(coords(R.x), np.array(direction) / np.linalg.norm(direction), atol=1e-15)
    assert np.allclose(coords(R.y), y, atol=1e-15)
    assert_orthonormal(R)


def test_rotation():
    R = Repere().rotate(Point(0, 1, 0), 90)
    assert np.allclose(coords(R.x), (0.0, 0.0, -1.0), atol=1e-15)
    assert np.allclose(coords(R.z), (1.0, 0.0, 0.0), atol=1e-15)
    radians = Repere().rotate(Point(0, 1, 0), math.pi / 2, degres=False)
    assert np.allclose(coords(radians.x), coords(R.x), atol=1e-15)
    assert_orthonormal(Repere(x=Point(1.0, 2.0, 3.0)).rotate(Point(-1.0, 0.5, 2.0), 123.0))


def test_rotation_passes_on_the_error_of_degres():
    class Undecided:
        def __bool__(self):
            raise ValueError("no truth")

    with pytest.raises(ValueError, match="no truth"):
        Repere().rotate(Point(0, 1, 0), 90, degres=Undecided())


def test_segment():
    A, B = Point(1, 2, 3), Point(1.0, 5.0, 7.0)
    s = Segment(A, B)
    assert s.ptA is A and s.ptB is B and s.len() == 5.0
    assert np.allclose(coords(s.rep.x), (0.0, 0.6, 0.8))
    assert_orthonormal(s.rep)
    assert Segment(ptA=A, ptB=B).len() == 5.0


def test_segment_subclass_initialised_through_segment_init():
    class Bar(Segment):
        def __init__(self, a, b, label):
            Segment.__init__(self, a, b)
            self.label = label

    bar = Bar(Point(0, 0, 0), Point(0, 0, 2), "b1")
    assert bar.len() == 2.0 and bar.label == "b1" and isinstance(bar, Segment)

    class Forgetful(Segment):
        def __init__(self):
            pass

    with pytest.raises(AttributeError):  # as with any class: no ptA before Segment.__init__
        Forgetful().len()


def test_points_frames_and_segments_hold_their_attributes_only():
    p = Point(1, 2, 3)
    with pytest.raises(AttributeError):
        p.w = 0
    with pytest.raises(AttributeError):
        Segment.__new__(Segment).ptA  # nothing before __init__

    class Tagged(Point):  # a subclass takes further attributes, as any class does
        pass

    payload = object()
    before = sys.getrefcount(payload), sys.getrefcount(Tagged), sys.getrefcount(Point)
    for _ in range(100):
        t = Tagged(payload, payload, payload)
        t.tag = payload
        s = Segment(t, Point(payload, 0, 0))
        R = Repere(x=t, y=payload, z=payload)
    assert t.tag is payload and s.ptA is t and R.y is payload
    del t, s, R
    # every instance let go of its attributes and of its class
    assert (sys.getrefcount(payload), sys.getrefcount(Tagged), sys.getrefcount(Point)) == before


@pytest.mark.parametrize("make", [DLL, lambda: ID("N1")])
def test_cycles_through_dofs_and_identifiers_are_collected(make):
    import gc
    import weakref

    class Box:
        pass

    obj, box = make(), Box()
    obj.tag = box  # a further attribute
    box.back = obj
    if isinstance(obj, DLL):
        obj.u = box  # and a field
    gone = weakref.ref(box)
    del obj, box
    gc.collect()
    assert gone() is None


def test_identifier_text():
    assert str(ID("N12")) == "N12" and str(ID(7)) == "7"


def relation(*dofs):
    total = dofs[0]
    for d in dofs[1:]:
        total = total + d
    return total.a, total.b, total.c


@pytest.mark.parametrize(
    "dofs, expected",
    [
        ([DLL(), DLL(0, 1, 0)], (0, 1, 0)),  # free, no force
        ([DLL(), DLL(0, 1, 0), DLL(c=5.0), DLL(c=2.0)], (0, 1, 7.0)),  # forces add
        ([DLL(), DLL(3.0, 1, 0), DLL(c=5.0)], (3.0, 1, 5.0)),  # spring: f = P - k u
        ([DLL(), DLL(1, 0, 0), DLL(4.0, 1, 0), DLL(c=9.0)], (1, 0, 0)),  # blocked stays blocked
        ([DLL(), DLL(2.0, 1, 0), DLL(a=1, b=0, c=0.01)], (1, 0, 0.01)),  # imposed displacement
        ([DLL(), DLL(1, 0, 0), DLL(0, 1, 0), DLL(a=1, b=0, c=0.02)], (1, 0, 0.02)),  # support settlement
    ],
)
def test_degree_of_freedom_relations(dofs, expected):
    assert relation(*dofs) == expected


def test_degree_of_freedom_objects():
    d = DLL()
    assert (d.a, d.b, d.c, d.u, d.f, d.ra) == (0, 1, 0, 0.0, 0.0, 0.0)
    d.id = "N1-DX"
    s = d + DLL(c=1.0)
    assert s is not d and s.id == "N1-DX"
    s.number = 3  # the frame models may tag their degrees of freedom
    others = [DLL(), DLL(), s]
    assert s in others and others.index(s) == 2 and DLL() not in others


def state(obj):
    """The attributes set on obj, by the names a plain class would keep in its __dict__."""
    names = [n for n in ("x", "y", "z", "ptA", "ptB", "name", "a", "b", "c", "u", "f", "ra", "id")
             if hasattr(type(obj), n)]
    names += list(getattr(type(obj), "__slots__", ())) + sorted(getattr(obj, "__dict__", {}))
    out = {}
    for n in names:
        try:
            out[n] = getattr(obj, n)
        except AttributeError:
            pass
    return out


class TaggedPoint(Point):
    pass


class SlottedSegment(Segment):
    __slots__ = ("label",)


def tagged_point():
    p = TaggedPoint([1.0], 2, 3)
    p.tag = ["t"]
    return p


def slotted_segment():
    s = SlottedSegment(Point(0.0, 0.0, 0.0), Point([1.0], 0.0, 0.0))
    s.label = ["s"]
    return s


def unsolved_dof():
    d = DLL(c=[1.0])
    d.number = [3]
    del d.u  # unset fields stay unset
    return d


OBJECTS = {
    "point": lambda: Point([1.0], 2, 3.5),
    "frame": lambda: Repere(x=Point(1.0, 1.0, 0.0)),
    "segment": lambda: Segment(Point(0, 0, 0), Point([1], 2, 3)),
    "unset segment": lambda: Segment.__new__(Segment),
    "identifier": lambda: ID(["N1"]),
    "dof": unsolved_dof,
    "point subclass": tagged_point,
    "segment subclass with slots": slotted_segment,
}

COPIES = {
    "copy": copy.copy,
    "deepcopy": copy.deepcopy,
    **{f"pickle {p}": (lambda p: lambda o: pickle.loads(pickle.dumps(o, p)))(p)
       for p in range(pickle.HIGHEST_PROTOCOL + 1)},
}


def mutables(obj):
    """The mutable objects reachable from obj's attributes (lists and points, here)."""
    found = []
    for value in state(obj).values():
        if isinstance(value, (list, Point)):
            found.append(value)
        if isinstance(value, Point):
            found += mutables(value)
    return found


@pytest.mark.parametrize("how", COPIES)
@pytest.mark.parametrize("make", OBJECTS.values(), ids=OBJECTS)
def test_objects_copy_and_pickle_as_plain_classes(make, how):
    original = make()
    twin = COPIES[how](original)
    assert type(twin) is type(original) and twin is not original
    assert set(state(twin)) == set(state(original))
    assert repr(state(twin)) == repr(state(original))
    shared = {a is b for a, b in zip(mutables(twin), mutables(original), strict=True)}
    assert shared <= {how == "copy"}  # a copy shares them all, the others none


def test_a_state_written_for_plain_classes_loads(tmp_path, monkeypatch):
    # a model pickled when these were plain classes of the module `geometrie`
    import types

    legacy = types.ModuleType("legacy")
    for name in ("Point", "ID"):
        setattr(legacy, name, type(name, (), {"__module__": "legacy"}))
    monkeypatch.setitem(sys.modules, "legacy", legacy)
    p, n = legacy.Point(), legacy.ID()
    p.__dict__.update(x=1.0, y=2, z=3.5)
    n.__dict__.update(name="N1", number=4)
    data = pickle.dumps([p, n], protocol=2).replace(b"clegacy\n", b"cgeometrie\n")
    q, m = pickle.loads(data)
    assert type(q) is Point and tuple(q) == (1.0, 2, 3.5)
    assert type(m) is ID and (m.name, m.number) == ("N1", 4)


@pytest.mark.parametrize("make", OBJECTS.values(), ids=OBJECTS)
def test_weak_references(make):
    import gc
    import weakref

    obj, called = make(), []
    ref = weakref.ref(obj, called.append)
    assert ref() is obj
    del obj
    gc.collect()
    assert ref() is None and called == [ref]


@pytest.mark.parametrize(
    "base, field", [(Point, "x"), (Segment, "ptB"), (Repere, "z"), (DLL, "u"), (ID, "name")]
)
def test_a_subclass_cycle_through_a_field_is_collected(base, field):
    import gc
    import weakref

    sub = type("Sub", (base,), {})
    obj = sub.__new__(sub)
    setattr(obj, field, [obj])
    gone = weakref.ref(obj)
    del obj
    gc.collect()
    assert gone() is None


CHAINS = {
    "points through x": "p = Point(0.0, 0.0, 0.0)\nfor _ in range(300_000): p = Point(p, 0.0, 0.0)",
    "dofs through a": "p = DLL()\nfor _ in range(1_000_000):\n    n = DLL(); n.a = p; p = n\ndel n",
    "segments through ptA": "p = None\nfor _ in range(300_000): p = Segment(p, None)",
    "identifiers through name": "p = None\nfor _ in range(300_000): p = ID(p)",
    "points through lists": "p = None\nfor _ in range(300_000): p = Point([p], 0.0, 0.0)",
}


@pytest.mark.parametrize("build", CHAINS.values(), ids=CHAINS)
def test_long_chains_are_freed(build):
    # run apart: freeing by a recursion as deep as the chain overflows the stack
    import subprocess

    code = f"from brantel.geometrie import *\n{build}\ndel p\nprint('freed')"
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0 and done.stdout == "freed\n", done.stderr[-2000:]


@pytest.mark.parametrize("call", [
    lambda: Point.__getstate__(Segment(None, None)),
    lambda: DLL.__setstate__(ID("N1"), {"a": 1}),
    lambda: Repere.__setstate__(object(), {}),
])
def test_state_methods_refuse_other_objects(call):
    with pytest.raises(TypeError, match="doesn't apply to a"):
        call()
