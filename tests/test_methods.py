"""The methods of the package's classes bind as the functions of a class statement do."""
import importlib
import pickle

import pytest
from package_modules import MODULES

from brantel.acier.fatigue import Detail
from brantel.elements.planeframe import Noeud, Point, Poutre


def class_methods():
    """(class, name) of every method the package's classes hold, read from the class."""
    for module in MODULES:
        mod = importlib.import_module(module)
        for cls in vars(mod).values():
            if not isinstance(cls, type) or cls.__module__ != mod.__name__:
                continue
            for name, entry in vars(cls).items():
                if name != "__new__" and callable(getattr(cls, name)) and not isinstance(entry, type):
                    yield cls, name


def test_every_method_read_from_its_class_binds_again():
    methods = list(class_methods())
    assert len(methods) > 50
    for cls, name in methods:
        saved = getattr(cls, name)
        instance = object.__new__(type("Other", (), {}))
        bound = saved.__get__(instance, cls)
        assert (bound.__self__, bound.__func__) == (instance, saved), f"{cls.__name__}.{name}"
        assert saved.__get__(None, cls) is saved


@pytest.fixture
def beam():
    a, b = Noeud(Point(0.0, 0.0, 0.0)), Noeud(Point(3.0, 4.0, 0.0))
    p = Poutre(a, b)
    p.setCarac(210e6, 8e-5, 5e-3, 0, 0.3)
    return p


@pytest.mark.parametrize("cls, name, call", [
    (Poutre, "kelem", lambda p: p.kelem()),
    (Poutre, "rotation", lambda p: p.rotation()),
    (Point, "__add__", lambda p: p.ndA.point + p.ndB.point),
    (Point, "norme", lambda p: p.ndB.point.norme()),
])
def test_a_method_saved_and_set_back_still_binds(beam, cls, name, call):
    expected = repr(call(beam))
    original = vars(cls)[name]
    try:
        saved = getattr(cls, name)
        setattr(cls, name, saved)
        assert repr(call(beam)) == expected
    finally:
        setattr(cls, name, original)


@pytest.mark.parametrize("method", [Poutre.kelem, Point.norme, Detail.wohler])
def test_methods_pickle_by_name(method):
    assert pickle.loads(pickle.dumps(method)) is method
    assert method.__qualname__ == f"{method.__qualname__.split('.')[0]}.{method.__name__}"
    assert pickle.loads(pickle.dumps(Point(3.0, 4.0, 0.0).norme))() == 5.0
