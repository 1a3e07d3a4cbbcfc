"""The module's surface: its names in order, docstrings and the argument rules of its functions."""
import math

import pytest

import brantel.section.lois as lois

NAMES = ["math", "plastique",
         "paraboleRect", "paraboleRect_p1", "paraboleRect_p2", "paraboleRect_p3",
         "Sargin", "Sargin_p1", "Sargin_p2", "Sargin_p3",
         "ElastoPlastique", "ElastoPlastique_p1", "ElastoPlastique_p2", "ElastoPlastique_p3",
         "lin", "lin_p1", "lin_p2", "lin_p3",
         "loiPR", "loiEPs", "loiLIN", "loiSARG",
         "Elasto2", "Elasto2_p1", "Elasto2_p2", "Elasto2_p3",
         "loiEP"]


def test_module_binds_its_names_in_order_and_nothing_else():
    assert [n for n in vars(lois) if not (n.startswith("__") and n.endswith("__"))] == NAMES
    assert lois.math is math
    assert lois.__doc__ is None


DOCS = {
    "ElastoPlastique": "ec = limite de déformation élastique\n    eps = deformation\n    fy = limite d'élasticité\n"
                       "    E = module d'Young",
    "Elasto2": "Loi élastoplastique à deux paliers",
    "Elasto2_p1": "Loi élastoplastique à deux paliers",
    "Elasto2_p2": "Loi élastoplastique à deux paliers",
    "Elasto2_p3": "Loi élastoplastique à deux paliers",
    "loiEPs": "Loi simple (même limite plastique en + et -)",
}


@pytest.mark.parametrize("name", NAMES[1:])
def test_docstrings(name):
    assert getattr(lois, name).__doc__ == DOCS.get(name)


# name: (parameter names, number of required ones)
SIGNATURES = {"plastique": ("eps fy Ea k", 2), "loiPR": ("fc ec n", 3), "loiEPs": ("fy E", 2),
              "loiLIN": ("E", 1), "loiSARG": ("fc ec k", 3), "loiEP": ("fymax fymin E eps0", 1)}
for o in ("", "_p1", "_p2", "_p3"):
    SIGNATURES.update({"paraboleRect" + o: ("eps fc ec n", 1), "Sargin" + o: ("eps fc ec k", 4),
                       "ElastoPlastique" + o: ("eps fy E", 1), "lin" + o: ("eps E", 1),
                       "Elasto2" + o: ("eps fymax fymin E", 1)})
VALUES = {"eps": 0.001, "fc": 30, "ec": 0.002, "n": 2, "k": 1.5, "fy": 345, "E": 200000.0, "Ea": 210000000.0,
          "fymax": 400, "fymin": -300, "eps0": 0.0}


@pytest.mark.parametrize("name", NAMES[1:])
def test_argument_rules(name):
    params, required = SIGNATURES[name]
    params = params.split()
    f = getattr(lois, name)
    values = [VALUES[p] for p in params]
    for count in range(required, len(params) + 1):
        f(*values[:count])  # accepted by position
    f(**dict(zip(params, values)))  # and by keyword
    with pytest.raises(TypeError):
        f(*values[:required - 1])
    with pytest.raises(TypeError):
        f(*values, 1)
    with pytest.raises(TypeError):
        f(*values[:required], bogus=1)
    with pytest.raises(TypeError):
        f(*values[:required], **{params[0]: values[0]})
