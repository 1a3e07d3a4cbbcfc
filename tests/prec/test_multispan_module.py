"""Loading the module: names in order, signatures, defaults created once."""
import inspect

import matplotlib.pyplot
import matplotlib.ticker
import numpy
import pytest

import brantel.prec.multispan as ms

FUNCTIONS = ["intcarac", "calcP1", "calcfuseau", "ecretage", "intT", "intA", "intB", "intC", "J",
             "calcP2", "calcP3", "calcConcord", "dessin"]


def test_names_in_order():
    names = [n for n in vars(ms) if not n.startswith("__")]
    assert names == ["np", "plt", "mticker"] + FUNCTIONS + ["_kernels"]  # the last one private, for the tests
    assert ms.np is numpy and ms.plt is matplotlib.pyplot and ms.mticker is matplotlib.ticker


@pytest.mark.parametrize("name, signature", [
    ("intcarac", "(Moments, Carac)"),
    ("calcP1", "(Moments, smin, smax)"),
    ("calcfuseau", "(Moments, Carac, smin, smax)"),
    ("ecretage", "(Moments, Carac, d_ecret_ap=0.025, d_ecret_trav=0.025)"),
    ("intT", "(X, Y, x1, x2)"),
    ("J", "(X, Y, x1, x2, x3)"),
    ("calcP2", "(Moments, Carac)"),
    ("calcConcord", "(Moments, Carac, b0=0, bn=0, offset=0)"),
    ("dessin", "(Moments, etabs='XX', smin=0, smax=20)"),
])
def test_signatures(name, signature):
    assert str(inspect.signature(getattr(ms, name))) == signature


def test_defaults_keep_their_types():
    p = inspect.signature(ms.calcConcord).parameters
    assert all(type(p[k].default) is int for k in ("b0", "bn", "offset"))
    p = inspect.signature(ms.dessin).parameters
    assert type(p["smin"].default) is int and type(p["smax"].default) is int
    assert type(inspect.signature(ms.ecretage).parameters["d_ecret_ap"].default) is float


def test_arguments_as_a_def_takes_them():
    assert float(ms.intT(X=[0.0, 1.0], Y=[1.0, 1.0], x2=1.0, x1=0.0)) == 0.5
    with pytest.raises(TypeError, match=r"missing 1 required positional argument: 'x2'"):
        ms.intT([0.0], [1.0], 0.0)
    with pytest.raises(TypeError, match="unexpected keyword argument 'bogus'"):
        ms.calcP1(None, 0, 1, bogus=2)
