"""Functions, classes and methods show their parameters and argue like a def statement."""
import importlib
import math
import inspect
import pathlib
import subprocess
import sys

import pytest
from package_modules import MODULES

ROOT = pathlib.Path(__file__).resolve().parents[1]


@pytest.mark.parametrize(
    "module, name, expected",
    [
        ("brantel.section.lois", "loiPR", "(fc, ec, n)"),
        ("brantel.section.lois", "paraboleRect_p2", "(eps, fc=30, ec=0.002, n=2)"),
        ("brantel.section.lois", "loiEP", "(fymax, fymin=None, E=200000.0, eps0=0)"),
        ("brantel.section.cara", "equilibre", "(courby, courbx, epsm, toles, lois, verbose=False)"),
        ("brantel.section.cara", "deformations", "(N, Mx, My, toles, lois, tol=0.001, type='deviee')"),
        ("brantel.section.integration", "int_seg", "(p1, p2, defo, loi)"),
        ("brantel.vent.dsp", "Kaimal", "(n, sig, Vm, z)"),
        ("brantel.acier.fatigue", "Etot", "(T, a, etendue, detail, vent, borneDS=0, borneU=0, alpha=2)"),
        ("brantel.acier.fatigue", "Detail", "(m1=3, m2=5, DSC=50, Nc=2000000.0, Nd=5000000.0, Nl=100000000.0)"),
        ("brantel.acier.fatigue", "Holmes", "(spectre, m)"),
        ("brantel.acier.fatigue", "Detail.wohler", "(self, DS)"),
        ("brantel.acier.fatigue", "Dirlik.integrale", "(spectre)"),
        ("brantel.ventspectral.vent", "ModelStructure", "(mvent, pathdon='./DONNEES/', path='')"),
        ("brantel.ventspectral.vent", "ModelStructure.calcReponse", "(self, path='./SORTIES')"),
        ("brantel.donnees.enveloppe", "Envel.env", "(*args)"),
        ("brantel.donnees.enveloppe", "Envel.__add__", "(a, b)"),
    ],
)
def test_signature_and_help(module, name, expected):
    obj = importlib.import_module(module)
    for part in name.split("."):
        obj = getattr(obj, part)
    assert str(inspect.signature(obj)) == expected
    # the signature line is not part of the docstring
    assert obj.__doc__ is None or not obj.__doc__.startswith(name.split(".")[-1] + "(")


def test_bound_method_and_subclass_signatures():
    import brantel.acier.fatigue as fatigue

    assert str(inspect.signature(fatigue.Detail().wohler)) == "(DS)"

    class Mine(fatigue.Detail):
        def __init__(self, grade, *, extra=1):
            super().__init__()

    assert str(inspect.signature(Mine)) == "(grade, *, extra=1)"
    assert str(inspect.signature(fatigue.Detail)).startswith("(m1=3")


def test_docstrings_stay_exact():
    import brantel.section.lois as lois

    assert lois.loiPR.__doc__ is None
    assert lois.loiEPs.__doc__ == "Loi simple (même limite plastique en + et -)"


CALLS = [
    ((1,), {}),
    ((), {}),
    ((1, 2, 3, 4), {}),
    ((1, 2, 3, 4, 5, 6, 7, 8, 9), {}),
    ((1,), {"fc": 2}),
    ((), {"bogus": 1}),
    ((1, 2), {"ec": 1, "n": 3}),
]


def _reference(name, params):
    namespace = {}
    exec(f"def {name}{params}: pass", namespace)
    return namespace[name]


@pytest.mark.parametrize(
    "module, name",
    [
        ("brantel.section.lois", "loiPR"),
        ("brantel.section.lois", "paraboleRect"),
        ("brantel.section.cara", "equilibre"),
        ("brantel.vent.dsp", "pointe"),
        ("brantel.acier.fatigue", "endom"),
    ],
)
@pytest.mark.parametrize("args, kwargs", CALLS)
def test_wrong_calls_give_the_interpreters_texts(module, name, args, kwargs):
    function = getattr(importlib.import_module(module), name)
    reference = _reference(name, str(inspect.signature(function)))
    try:
        reference(*args, **kwargs)
    except TypeError as expected:
        with pytest.raises(TypeError) as raised:
            function(*args, **kwargs)
        assert str(raised.value) == str(expected)


def test_method_wrong_calls():
    import brantel.acier.fatigue as fatigue

    with pytest.raises(TypeError, match=r"^Detail.wohler\(\) missing 1 required positional argument: 'DS'$"):
        fatigue.Detail().wohler()
    with pytest.raises(TypeError, match=r"^Detail.__init__\(\) got an unexpected keyword argument 'm3'$"):
        fatigue.Detail(m3=1)


def test_readme_import_line_from_the_repository_root():
    # the source tree must not hide the installed package
    done = subprocess.run(
        [sys.executable, "-c", "import brantel.section.lois as lois; print(lois.__file__)"],
        cwd=ROOT, capture_output=True, text=True,
    )
    assert done.returncode == 0, done.stderr
    assert not (ROOT / "brantel").exists()


def test_defaults_that_are_not_literals():
    from brantel import _toolkit

    # the text signature can only carry literals: another default reads as "..."
    assert inspect.signature(_toolkit.identity).parameters["x"].default is Ellipsis
    assert math.isnan(_toolkit.identity())


def test_functions_read_as_plain_functions():
    import pickle

    import brantel.section.lois as lois

    assert repr(lois.loiPR) == "<built-in function loiPR>"
    assert lois.loiPR.__qualname__ == "loiPR"
    assert pickle.loads(pickle.dumps(lois.loiPR)) is lois.loiPR


def _own_callables(module):
    for name, value in vars(module).items():
        if name.startswith("_") or not callable(value) or getattr(value, "__module__", None) != module.__name__:
            continue
        yield name, value
        if isinstance(value, type):
            for attr, member in vars(value).items():
                if callable(member) and (not attr.startswith("__") or attr == "__init__"):
                    yield f"{name}.{attr}", getattr(value, attr)


@pytest.mark.parametrize("module", MODULES)
def test_every_function_class_and_method_shows_a_signature(module):
    mod = importlib.import_module(module)
    names = []
    for name, obj in _own_callables(mod):
        inspect.signature(obj)  # raises when the interpreter cannot read one
        names.append(name)
    assert names
