import pandas as pd
import pytest

import brantel.geometrie as geometrie
import brantel.ventspectral.vent as vent


def test_module_names_in_order():
    names = [k for k in vars(vent) if not k.startswith("__")]
    assert names == ["sys", "os", "math", "operator", "pandas", "numpy", "plt", "functools", "np", "logging",
                     "Point", "Segment", "Repere", "ID", "DLL", "fnmatch", "Element", "Mode", "ModelStructure"]
    assert vent.Segment is geometrie.Segment and vent.pandas is pd
    assert vent.plt.__name__ == "matplotlib.pyplot"


def test_method_signatures():
    import inspect

    assert str(inspect.signature(vent.Element.__init__)) == "(self, ptA, ptB, carac, b, name='', scanlan=None)"
    assert str(inspect.signature(vent.ModelStructure.calcCoeffMod)) == \
        "(self, filtre=None, aero=False, couplage=False, path='./SORTIES', exp=1)"
    assert str(inspect.signature(vent.Mode(1.0, 2.0).loaddef)) == "(file)"


def test_top_level_vent_is_the_module():
    import vent as top

    assert top is vent


@pytest.mark.parametrize(
    "cls, doc",
    [
        (vent.Element, "Classe qui hérite des segments en lui ajoutant les caractéristiques au vent (tableau carac)"),
        (vent.Mode, "Mode propre\n    ui\" + 2 x pul x amo x ui' + pul^2 x ui = fgen / mas_i\n    "),
        (vent.ModelStructure, None),
    ],
)
def test_class_docstrings(cls, doc):
    assert cls.__doc__ == doc


@pytest.mark.parametrize(
    "method, doc",
    [
        (vent.Element.get, "Retourne l'interpolation linéaire en x de la colonne 'label'\n        x = angle"),
        (vent.Element.getscan, "Retourne l'interpolation linéaire en x de la colonne 'label'\n        x = Vitesse réduite"),
        (vent.Mode.loaddef, "Chargement de la déformée modale au format csv.\n        Le tableau doit comporter les "
                            "étiquettes :\n        DXA,DYA,DZA,DXB,DYB,DZB,RXA,RYA,RZA,RXB,RYB,RZB\n        "),
        (vent.ModelStructure.__init__, "mvent modèle de vent\n        path = chemin des modes\n        "),
        (vent.Element.__init__, None),
    ],
)
def test_method_docstrings(method, doc):
    assert method.__doc__ == doc


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: vent.Mode(), "Mode.__init__() missing 2 required positional arguments: 'pul' and 'mas'"),
        (lambda: vent.Mode(1.0, 2.0, 0.1, 4), "Mode.__init__() takes from 3 to 4 positional arguments but 5 were given"),
        (lambda: vent.Mode(1.0, mas=2.0, amor=0.1), "Mode.__init__() got an unexpected keyword argument 'amor'"),
        (lambda: vent.Mode(1.0, 2.0, pul=3.0), "Mode.__init__() got multiple values for argument 'pul'"),
    ],
)
def test_argument_errors_are_the_interpreters(call, message):
    with pytest.raises(TypeError) as err:
        call()
    assert str(err.value) == message
