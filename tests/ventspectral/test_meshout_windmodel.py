"""The wind models of the export script: mvent.ModelVent and veltra.ModelVentVELTRA."""
import inspect
import math

import pytest

import brantel.geometrie as geometrie
import brantel.mvent as mvent
import brantel.veltra as veltra
from brantel.ventspectral.vent import Element
from power_law_reference import PowerLawReference


def element(ptA, ptB, name="E"):
    return Element(geometrie.Point(*ptA), geometrie.Point(*ptB), carac=None, b=1.0, name=name)


LOW = element((0.0, 0.0, 0.2), (0.0, 0.0, 0.4), "low")  # below zmin
HIGH = element((3.0, 1.0, 40.0), (3.0, 11.0, 44.0), "high")

PARAMETERS = dict(uref=26.0, zref=12.0, alpha=0.2, rho=1.2, zmin=2.0, intensities=(0.2, 0.1, 0.05),
                  lengths=(120.0, 40.0, 10.0), decays=(9.0, 7.0, 5.0))


@pytest.mark.parametrize("elem", [LOW, HIGH])
def test_model_matches_the_written_formulas(elem):
    ours, example = mvent.ModelVent(**PARAMETERS), PowerLawReference(**PARAMETERS)
    assert ours.rho(elem) == example.rho(elem) == 1.2
    assert ours.U(elem) == pytest.approx(example.U(elem), rel=1e-15)
    U, sigmas = ours.coefspectre(elem)
    example_U, example_sigmas = example.coefspectre(elem)
    assert U == pytest.approx(example_U, rel=1e-15) and sigmas == pytest.approx(example_sigmas, rel=1e-15)
    for i in range(3):
        for f in (0.0, 0.3, 2.5):
            assert ours.spectre(f, elem, i) == pytest.approx(example.spectre(f, elem, i), rel=1e-14)
            assert ours.coherence(f, elem, HIGH, i) == pytest.approx(example.coherence(f, elem, HIGH, i), rel=1e-14)
        assert ours.correlation(elem, HIGH, i) == pytest.approx(example.correlation(elem, HIGH, i), rel=1e-14)


def test_mean_speed_by_hand():
    w = mvent.ModelVent(uref=30.0, zref=10.0, alpha=0.5)
    assert w.U(element((0, 0, 30), (0, 0, 50))) == pytest.approx(30.0 * 2.0)  # mid-height 40 m
    assert w.U(LOW) == pytest.approx(30.0 * math.sqrt(0.1))  # zmin = 1 m


def test_parameters_are_attributes_read_at_each_call():
    w = mvent.ModelVent()
    assert isinstance(w.repvent, geometrie.Repere)
    before = w.U(HIGH)
    w.uref = 2 * w.uref
    assert w.U(HIGH) == pytest.approx(2 * before)
    frame = geometrie.Repere()
    assert mvent.ModelVent(repvent=frame).repvent is frame


def test_veltra_is_modelvent_at_uref_and_rho():
    w = veltra.ModelVentVELTRA(uref=31.3, rho=1.18)
    assert isinstance(w, mvent.ModelVent) and veltra.ModelVent is mvent.ModelVent
    assert w.rho(HIGH) == 1.18 and w.uref == 31.3
    assert w.U(HIGH) == pytest.approx(mvent.ModelVent(uref=31.3).U(HIGH))
    assert str(inspect.signature(veltra.ModelVentVELTRA)) == "(uref, rho)"
    with pytest.raises(TypeError, match=r"missing 1 required positional argument: 'rho'"):
        veltra.ModelVentVELTRA(31.3)


def test_wind_frame_is_replaceable_by_its_rotation():
    w = veltra.ModelVentVELTRA(uref=31.3, rho=1.18)
    assert tuple(w.repvent.x) == pytest.approx((0.0, 0.0, 1.0), abs=1e-15)
    # the export's quarter turn about y makes the wind horizontal, along global x
    w.repvent = w.repvent.rotate(geometrie.Point(0, 1, 0), 90, degres=True)
    assert tuple(w.repvent.x) == pytest.approx((1.0, 0.0, 0.0), abs=1e-15)


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda w: w.spectre(1.0, HIGH, 3), IndexError),
        (lambda w: mvent.ModelVent(uref=0.0).spectre(1.0, HIGH, 0), ZeroDivisionError),
        (lambda w: mvent.ModelVent(zref=0.0).U(HIGH), ZeroDivisionError),
        (lambda w: w.U(None), AttributeError),
    ],
)
def test_errors_are_the_interpreters(call, error):
    with pytest.raises(error):
        call(mvent.ModelVent())


def test_top_level_names_are_the_package_modules():
    import mvent as top_mvent
    import veltra as top_veltra

    assert top_mvent is mvent and top_veltra is veltra
