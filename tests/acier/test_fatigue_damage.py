import math

import pytest

from brantel.acier import fatigue
import fatigue_reference as ref
from fatigue_reference import recorded

# Damage integrals over a whole wind climate make quad warn (scipy does the same: the tests that
# compare with it compare the warnings too).
pytestmark = pytest.mark.filterwarnings("ignore::scipy.integrate.IntegrationWarning")


def stress_psd(n):
    # Two resonances of a wind-excited structure, MPa²/Hz.
    def mode(f0, xi, level):
        return level / ((1 - (n / f0) ** 2) ** 2 + (2 * xi * n / f0) ** 2)

    return (mode(0.35, 0.01, 4.0) + mode(1.4, 0.015, 0.6)) * math.exp(-n / 3)


@pytest.fixture(scope="module")
def laws():
    return {"Dirlik": fatigue.Dirlik(stress_psd), "Holmes": fatigue.Holmes(stress_psd, 5),
            "Bendat": fatigue.Bendat(0.4)}


class Untouchable:
    def __getattribute__(self, name):
        raise AssertionError("used " + name)


def test_ventm():
    v = fatigue.Ventm(6, 2)
    assert vars(v) == {"A": 6, "k": 2}
    assert fatigue.Ventm.__doc__ is None
    assert fatigue.Ventm.__init__.__doc__ == "Paramètres de la loi de Weibull"
    assert fatigue.Ventm.p.__doc__ == "Densité de probabilité de Weibull\n        de la vitesse moyenne U"
    for U in (0.5, 4.0, 13.0):
        assert v.p(U) == (2 / 6) * (U / 6) ** (2 - 1) * math.exp(-((U / 6) ** 2))
        assert fatigue.Ventm(7.5, 1).p(U) == pytest.approx(math.exp(-U / 7.5) / 7.5, rel=1e-15)
    assert v.p(0) == 0.0 and type(v.p(0)) is float
    assert fatigue.Ventm(7.5, 1).p(0) == 1 / 7.5
    with pytest.raises(ZeroDivisionError):
        fatigue.Ventm(6, 0.8).p(0)
    # k / A comes first: an integer division, whatever U
    with pytest.raises(ZeroDivisionError, match="^division by zero$"):
        fatigue.Ventm(0, 2).p(3.0)


def test_docstrings():
    assert fatigue.endom.__doc__ == ("Calcul de l'endommagement à la vitesse U sur la période T\n"
                                     "    pour les étendues de contraintes entre 0 et borne [MPa]")
    assert fatigue.Etot.__doc__ == "Calcul de l'endommagement total.\n    T en années"


def test_endom_at_zero_speed_is_the_integer_zero_without_work():
    for U in (0, 0.0):
        result = fatigue.endom(U, 3600.0, 0.2, Untouchable(), Untouchable())
        assert result == 0 and type(result) is int
    with pytest.raises(ZeroDivisionError):  # sig is formed first
        fatigue.endom(0, 3600.0, 0.2, Untouchable(), Untouchable(), alpha=-1)


@pytest.mark.parametrize("law", ["Dirlik", "Holmes", "Bendat"])
@pytest.mark.parametrize("borne", [0, -3, 35.0, 60])
@pytest.mark.parametrize("U", [8.0, 25])
def test_endom_is_the_interpreters(laws, law, borne, U):
    detail = fatigue.Detail(DSC=36)
    args = (U, 3600.0, 0.02, laws[law], detail, borne)
    assert recorded(lambda: fatigue.endom(*args)) == recorded(lambda: ref.endom(*args))


def test_endom_bounds_the_stress_ranges():
    seen = []

    class Law:
        n = 1.0

        def p(self, DS, sig):
            seen.append(DS)
            return math.exp(-DS / 10)

    for borne in (0, -1):
        seen.clear()
        fatigue.endom(1.0, 1.0, 1.0, Law(), ref.Wohler(), borne)
        assert max(seen) > 1000  # to infinity
    seen.clear()
    fatigue.endom(1.0, 1.0, 1.0, Law(), ref.Wohler(), 50)
    assert 49 < max(seen) < 50


def test_ranges_below_the_cut_off_do_no_damage(laws):
    # The default detail's cut-off is about 20.2 MPa.
    assert fatigue.endom(25.0, 3600.0, 0.02, laws["Dirlik"], fatigue.Detail(), 20.0) == 0.0
    assert fatigue.endom(25.0, 3600.0, 0.02, laws["Dirlik"], fatigue.Detail(), 20.3) > 0.0


def test_damage_scales_with_rate_and_period():
    detail = fatigue.Detail()
    base = fatigue.endom(20.0, 3600.0, 0.05, fatigue.Bendat(1.0), detail)
    assert base > 0
    assert fatigue.endom(20.0, 3600.0, 0.05, fatigue.Bendat(0.5), detail) == pytest.approx(base / 2, rel=1e-14)
    # quad's absolute tolerance (1.49e-8) makes the scaling in T exact only to its accuracy
    assert fatigue.endom(20.0, 7200.0, 0.05, fatigue.Bendat(1.0), detail) == pytest.approx(2 * base, rel=1e-5)


def test_zero_coefficient(laws):
    for law in ("Holmes", "Bendat"):
        with pytest.raises(ZeroDivisionError):
            fatigue.endom(10.0, 3600.0, 0, laws[law], fatigue.Detail(DSC=36))
    # Dirlik takes the process's own standard deviation for sig = 0.
    d = laws["Dirlik"]
    assert fatigue.endom(10.0, 3600.0, 0, d, fatigue.Detail(DSC=36)) == ref.endom(10.0, 3600.0, 0, d,
                                                                                  fatigue.Detail(DSC=36))


@pytest.mark.parametrize("threads", ["1", "3", ""])
@pytest.mark.parametrize("law", ["Dirlik", "Holmes", "Bendat"])
@pytest.mark.parametrize("borneDS, borneU", [(0, 0), (40.0, 0), (0, 12.5)])
def test_Etot_is_the_interpreters(monkeypatch, laws, law, borneDS, borneU, threads):
    # The inner integrals of an outer step run on the worker pool: the same bits and the same
    # warnings, in the same order, whatever the number of threads.
    monkeypatch.setenv("BRANTEL_THREADS", threads)
    args = (50, 0.02, laws[law], fatigue.Detail(DSC=36), fatigue.Ventm(6, 2), borneDS, borneU)
    assert recorded(lambda: fatigue.Etot(*args)) == recorded(lambda: ref.Etot(*args))


def test_Etot_with_callers_objects_makes_the_same_calls(laws):
    calls = []

    class Curve(ref.Wohler):
        def wohler(self, DS):
            calls.append(DS)
            return super().wohler(DS)

    class Wind:
        def p(self, U):
            calls.append(("U", U))
            return fatigue.Ventm(6, 2).p(U)

    result = fatigue.Etot(20, 0.02, laws["Dirlik"], Curve(DSC=36), Wind())
    native_calls, calls[:] = list(calls), []
    assert result == ref.Etot(20, 0.02, laws["Dirlik"], Curve(DSC=36), Wind())
    assert native_calls == calls
    assert result == fatigue.Etot(20, 0.02, laws["Dirlik"], fatigue.Detail(DSC=36), fatigue.Ventm(6, 2))


def test_Etot_looks_up_endom_at_each_evaluation(monkeypatch, laws):
    seen = []

    def endom(*args):
        seen.append(args)
        return 1.0

    monkeypatch.setattr(fatigue, "endom", endom)
    total = fatigue.Etot(1, 0.3, laws["Bendat"], "detail", fatigue.Ventm(6, 1.0), 12.0, 0, 3)
    assert total == pytest.approx(1.0, rel=1e-12)  # the density integrates to 1
    U, Ts, a, etendue, detail, borne, alpha = seen[0]
    assert Ts == 31557600.0 and type(Ts) is float
    assert (a, etendue, detail, borne, alpha) == (0.3, laws["Bendat"], "detail", 12.0, 3)


def test_Etot_grows_with_years_and_wind(laws):
    detail = fatigue.Detail()
    one = fatigue.Etot(1, 0.05, laws["Holmes"], detail, fatigue.Ventm(6, 2), 0, 30.0)
    assert fatigue.Etot(10, 0.05, laws["Holmes"], detail, fatigue.Ventm(6, 2), 0, 30.0) == pytest.approx(10 * one,
                                                                                                       rel=1e-4)
    assert fatigue.Etot(1, 0.05, laws["Holmes"], detail, fatigue.Ventm(8, 2), 0, 30.0) > one


def test_exp_is_the_modules_name(monkeypatch, laws):
    # Rebinding `exp` moves every density onto the interpreter's path: same damage, bit for bit.
    args = (50, 0.02, laws["Dirlik"], fatigue.Detail(DSC=36), fatigue.Ventm(6, 2), 0, 25.0)
    native = fatigue.Etot(*args)
    calls = []
    monkeypatch.setattr(fatigue, "exp", lambda x: calls.append(x) or math.exp(x))
    assert fatigue.Etot(*args) == native
    assert calls
    monkeypatch.setattr(fatigue, "exp", lambda x: 0.0)
    assert fatigue.Ventm(6, 2).p(3.0) == 0.0 and fatigue.Bendat(1.0).p(2.0, 1.0) == 0.0


@pytest.mark.parametrize("borneU, largest", [(0, math.inf), (-2, math.inf), (12.5, 12.5)])
def test_Etot_bounds_the_wind_speeds(monkeypatch, borneU, largest):
    speeds = []
    monkeypatch.setattr(fatigue, "endom", lambda U, *args: speeds.append(U) or 1.0)
    fatigue.Etot(1, 0.3, None, None, fatigue.Ventm(6, 2), 0, borneU)
    assert max(speeds) > 100 if largest == math.inf else 12 < max(speeds) < largest
