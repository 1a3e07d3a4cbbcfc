import pytest

from brantel.acier import fatigue
from fatigue_reference import Wohler


def test_module_names_in_order():
    import math

    import numpy
    import scipy.integrate

    names = [k for k in vars(fatigue) if not k.startswith("__")]
    assert names == ["np", "integrate", "exp", "Detail", "Dirlik", "Bendat", "Holmes", "Ventm", "endom", "Etot"]
    assert fatigue.np is numpy and fatigue.integrate is scipy.integrate and fatigue.exp is math.exp
    assert fatigue.Holmes.__mro__ == (fatigue.Holmes, fatigue.Dirlik, object)
    for cls in ("Detail", "Dirlik", "Bendat", "Ventm"):
        assert getattr(fatigue, cls).__bases__ == (object,)


def test_detail_stores_its_arguments_unchanged():
    d = fatigue.Detail()
    assert vars(d) == {"m1": 3, "m2": 5, "DSC": 50, "Nc": 2000000.0, "Nd": 5000000.0, "Nl": 100000000.0}
    assert [type(v) for v in vars(d).values()] == [int, int, int, float, float, float]
    marker = object()
    d = fatigue.Detail(4, Nl=marker)
    assert d.m1 == 4 and d.Nl is marker and d.DSC == 50


def test_docstrings():
    assert fatigue.Detail.__doc__ == "Classe pour définir une catégorie de détail"
    assert fatigue.Detail.__init__.__doc__ is None
    assert fatigue.Detail.wohler.__doc__ == (
        "Nombre de cycle limite pour une étendue de contraintes DS donnée.\n"
        "        m1 pente entre 0 et 2e6 cycles\n        m2 pente au delà de 2e6 cycles\n"
        "        DSc catégorie de détail (limite à Nc cycles)\n"
        "        Nc Nombre de cycles pour la définition de la catégorie de détail\n"
        "        Nd Nombre de cycle au changement de pente (limite de fatigue à amplitude constante)\n"
        "        Nl Nombre de cycles à la limite de troncature\n        ")


DSD = (5e6 / (2e6 * 50**3)) ** (-1 / 3)  # knee of the default curve, about 36.8
DSL = (5e6 * DSD**5 / 1e8) ** (1 / 5)  # cut-off, about 20.2


@pytest.mark.parametrize("DS, cycles", [
    (100, 2.5e5), (100.0, 2.5e5), (50, 2e6), (50.0, 2e6), (DSD, 5e6), (30.0, 5e6 * (DSD / 30.0) ** 5),
])
def test_knee_values_of_the_default_curve(DS, cycles):
    N = fatigue.Detail().wohler(DS)
    assert type(N) is float
    assert N == pytest.approx(cycles, rel=1e-12)


def test_each_slope_on_its_side_of_the_knee():
    d = fatigue.Detail()
    above = DSD * (1 + 1e-12)
    assert d.wohler(above) == pytest.approx(2.5e11 * above**-3, rel=1e-15)
    assert d.wohler(DSD) == pytest.approx(5e6, rel=1e-12)  # the knee itself takes the second slope


@pytest.mark.parametrize("DS", [DSL, DSL * (1 - 1e-12), 20, 0, 0.0, -5.0])
def test_no_failure_at_or_below_the_cut_off(DS):
    result = fatigue.Detail().wohler(DS)
    assert result == 0 and type(result) is int


@pytest.mark.parametrize("args", [(), (3, 5, 71), (3.5, 4.5, 80.0, 1e6, 1e7, 2e8), (3.0, 5.0, 36, 2000000, 5000000, 100000000)])
@pytest.mark.parametrize("DS", [150.0, 60, 44.7, 30.0, 25, 22.0, 10.0])
def test_curve_is_the_interpreters(args, DS):
    expected = Wohler(*args).wohler(DS)
    result = fatigue.Detail(*args).wohler(DS)
    assert result == expected and type(result) is type(expected)


def test_category_scales_knee_and_cut_off():
    d50, d71 = fatigue.Detail(), fatigue.Detail(DSC=71)
    scale = 71 / 50
    assert d71.wohler(DSD * scale * 1.001) == pytest.approx(d50.wohler(DSD * 1.001), rel=1e-12)
    assert d71.wohler(DSL * scale * 1.001) == pytest.approx(d50.wohler(DSL * 1.001), rel=1e-12)
    assert d71.wohler(DSL * scale * 0.999) == 0


def test_attributes_are_read_at_each_call():
    d = fatigue.Detail()
    before = d.wohler(30.0)
    d.m1 = 4
    assert d.wohler(30.0) == Wohler(m1=4).wohler(30.0) != before
    d.m1 = 3
    assert d.wohler(30.0) == before


# With a zero base and a zero exponent divisor, the base's division fails first (its message
# says whether a float took part).
@pytest.mark.parametrize("args", [dict(DSC=0), dict(Nc=0), dict(m1=0), dict(m2=0), dict(Nl=0),
                                  dict(Nc=0, m1=0), dict(Nl=0, m2=0)])
def test_zero_divisors(args):
    d = fatigue.Detail(**args)
    with pytest.raises(ZeroDivisionError) as raised:
        d.wohler(40.0)
    with pytest.raises(ZeroDivisionError) as expected:
        Wohler(**args).wohler(40.0)
    assert str(raised.value) == str(expected.value)
    assert vars(d) == vars(fatigue.Detail(**args))


def test_arguments():
    with pytest.raises(TypeError):
        fatigue.Detail().wohler()
    with pytest.raises(TypeError):
        fatigue.Detail(1, 2, 3, 4, 5, 6, 7)
    assert fatigue.Detail().wohler(DS=100) == 2.5e5
