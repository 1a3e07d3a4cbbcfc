import math

import numpy as np
import pytest
from scipy import integrate

from brantel.acier import fatigue
import fatigue_reference
from fatigue_reference import dirlik_p, moments, narrow_band_p
from outcomes import outcome


def resonance(n, f0=0.3, xi=0.04):
    return 1 / ((1 - (n / f0) ** 2) ** 2 + (2 * xi * n / f0) ** 2) * math.exp(-n)


def wide_band(n):
    return resonance(n) + 0.5 * resonance(n, 1.2, 0.02)


@pytest.fixture(scope="module")
def dirlik():
    return fatigue.Dirlik(wide_band)


def test_moments_and_rate(dirlik):
    assert dirlik.moments == moments(wide_band)
    assert type(dirlik.moments) is list and len(dirlik.moments) == 5
    assert dirlik.n == (dirlik.moments[4] / dirlik.moments[2]) ** 0.5
    assert fatigue.Dirlik.integrale(wide_band) == dirlik.moments


def test_docstrings():
    assert fatigue.Dirlik.__doc__ == "Etendue de contraintes suivant Dirlik"
    assert fatigue.Dirlik.__init__.__doc__ == fatigue.Holmes.__init__.__doc__ == "spectre = fonction"
    assert fatigue.Dirlik.integrale.__doc__ == "n0 fréquences propres optionnelles pour affiner l'intégration"
    assert fatigue.Dirlik.p.__doc__.startswith("\n        Densité de probabilité de l'étendue de contraintes DS\n")
    assert fatigue.Dirlik.p.__doc__.endswith("integrale{n**i x S(n)dn}{0 - +infinie} pour i = 1, ... 4\n        ")
    assert fatigue.Bendat.__doc__ == "Etendue de contraintes suivant Bendat\n    n0 fréquence propre"
    assert fatigue.Bendat.p.__doc__ == ("\n        Densité de probabilité de l'étendue de contraintes d'après Bendat\n"
                                        "        pour un processus à bande étroite.\n        \n"
                                        "        sig écart type du processus de contraintes\n        ")
    assert fatigue.Holmes.__doc__ == "Etendue de contraintes suivant Wirsching and Light\n    décrite par Holmes (§5.6.3)"
    assert fatigue.Bendat.__init__.__doc__ is None and fatigue.Holmes.p.__doc__ is None


@pytest.mark.parametrize("DS", [0.5, 3.0, 7.5, 20.0])
@pytest.mark.parametrize("sig", [0, 0.0, 1.7, 4])
def test_dirlik_density_is_the_interpreters(dirlik, DS, sig):
    assert dirlik.p(DS, sig) == dirlik_p(dirlik.moments, DS, sig)


def test_dirlik_zero_sig_means_the_process_own(dirlik):
    own = dirlik.moments[0] ** 0.5
    assert dirlik.p(5.0) == dirlik.p(5.0, 0) == dirlik.p(5.0, 0.0) == dirlik.p(5.0, own)
    assert dirlik.p(5.0, 2 * own) != dirlik.p(5.0)


@pytest.mark.parametrize("sig", [0, 1.0, 6.5])
def test_dirlik_density_integrates_to_one(dirlik, sig):
    total, error = integrate.quad(lambda DS: dirlik.p(DS, sig), 0, np.inf)
    assert total == pytest.approx(1.0, abs=1e-8)


def test_densities_read_their_attributes_at_each_call():
    d = fatigue.Dirlik(resonance)
    first = d.p(2.0)
    d.moments = list(moments(wide_band))
    assert d.p(2.0) == dirlik_p(d.moments, 2.0) != first
    h = fatigue.Holmes(resonance, 3)
    h.lam = 2.0
    assert h.p(2.0, 1.0) == 2 * fatigue.Bendat(1.0).p(2.0, 1.0)


def test_moments_must_unpack_into_five():
    d = fatigue.Dirlik(resonance)
    d.moments = d.moments[:4]
    with pytest.raises(ValueError, match=r"not enough values to unpack \(expected 5, got 4\)"):
        d.p(1.0)
    d.moments = [1.0] * 6
    with pytest.raises(ValueError, match=r"too many values to unpack \(expected 5\)"):
        d.p(1.0)


def test_narrow_band_densities():
    b = fatigue.Bendat(0.8)
    assert vars(b) == {"n": 0.8}
    # the last: the C library's pow(x, 2) and x*x differ in the last bit
    cases = [(0.5, 1.0), (3.0, 1.5), (12.0, 2), (58.12915396113116, 83.74837162614487)]
    for DS, sig in cases:
        assert b.p(DS, sig) == narrow_band_p(DS, sig)
        # Rayleigh density of the range 2x amplitude: integrates to 1
    assert integrate.quad(lambda DS: b.p(DS, 1.3), 0, np.inf)[0] == pytest.approx(1.0, abs=1e-10)
    h = fatigue.Holmes(wide_band, 3)
    for DS, sig in cases:
        assert h.p(DS, sig) == narrow_band_p(DS, sig, h.lam)


@pytest.mark.parametrize("law", [lambda: fatigue.Bendat(1.0), lambda: fatigue.Holmes(resonance, 3)])
def test_narrow_band_without_sig_divides_by_zero(law):
    with pytest.raises(ZeroDivisionError):
        law().p(2.0)


def test_wirsching_light_factor():
    m = moments(wide_band)
    for exponent in (3, 5, 4.5):
        h = fatigue.Holmes(wide_band, exponent)
        assert h.moments == m and h.n == (m[4] / m[2]) ** 0.5
        eps = 1 - m[2] ** 2 / (m[0] * m[4])
        assert h.lam == 0.893 + (1 - 0.893) * (1 - eps) ** (1.587 * exponent - 2.323)
        assert 0.893 < h.lam < 1
    # below m = 2.323 / 1.587 the exponent is negative and the factor exceeds 1
    assert fatigue.Holmes(wide_band, 1.0).lam > 1


def test_narrow_band_spectrum_makes_holmes_bendat(monkeypatch):
    # integrale is reached through the class's module name: a narrow band (m2² = m0.m4) gives
    # eps = 0 and lam exactly 1.
    monkeypatch.setattr(fatigue.Holmes, "integrale", lambda spectre: [4.0, 2.0, 1.0, 0.5, 0.25])
    h = fatigue.Holmes(None, 3)
    assert h.lam == 1.0 and h.n == 0.5
    for DS, sig in [(0.5, 1.0), (4.0, 2.5)]:
        assert h.p(DS, sig) == fatigue.Bendat(h.n).p(DS, sig)


def test_constructors_use_the_module_names(monkeypatch):
    calls = []

    class Other:
        @staticmethod
        def integrale(spectre):
            calls.append(spectre)
            return [1.0, 1.0, 2.0, 1.0, 8.0]

    original = fatigue.Dirlik
    monkeypatch.setattr(fatigue, "Dirlik", Other)
    d = original(resonance)
    assert calls == [resonance] and d.moments == [1.0, 1.0, 2.0, 1.0, 8.0] and d.n == 2.0


def test_dirlik_terms_in_order(monkeypatch, dirlik):
    # The module's exp is called term by term, left to right, as the written sum does.
    seen, expected = [], []
    monkeypatch.setattr(fatigue, "exp", lambda x: seen.append(x) or math.exp(x))
    monkeypatch.setattr(fatigue_reference, "exp", lambda x: expected.append(x) or math.exp(x))
    assert dirlik.p(3.0, 1.0) == dirlik_p(dirlik.moments, 3.0, 1.0)
    assert seen == expected and len(seen) == 3


# The first term fails before Z**2 overflows in the second, and the interpreter meets it first.
@pytest.mark.parametrize("moments, DS, sig", [
    ([200.0, -0.539674570121778, 1.0, 47.6, 7.3], 1e200, 5),  # exp(-Z/Q) out of range
    ([-4.046403080623284, 56, 90.08808178522081, 2.0, 20.859941844163057], 7.3, 1e-300),  # exp of a complex
    ([94.96499799998823, 2000000.0, 1e-05, 1e-05, 1e-300], 1e300, 0.5),  # D1 / Q with Q zero
])
def test_dirlik_failures_in_the_interpreters_order(moments, DS, sig):
    d = fatigue.Dirlik.__new__(fatigue.Dirlik)
    d.moments = moments
    expected = outcome(lambda: dirlik_p(moments, DS, sig))
    assert isinstance(expected, tuple)
    assert outcome(lambda: d.p(DS, sig)) == expected


def test_integrale_through_an_instance_fails(dirlik):
    with pytest.raises(TypeError):
        dirlik.integrale(wide_band)


@pytest.mark.filterwarnings("ignore::scipy.integrate.IntegrationWarning")
@pytest.mark.parametrize("spectre", [
    lambda n: 1 / (1 + n) ** (5 / 3),  # Kaimal-like: the fourth moment diverges
    lambda n: 1e3 / ((n - 1) ** 2 + 1e-3),  # too sharp for the default tolerances
])
def test_imprecise_moments_raise(spectre):
    with pytest.raises(ValueError, match="^Intégration imprécise de la DSP$"):
        fatigue.Dirlik(spectre)
    with pytest.raises(ValueError, match="^Intégration imprécise de la DSP$"):
        fatigue.Holmes(spectre, 3)


def test_spectrum_errors_pass_through_after_the_power():
    seen = []

    def spectre(n):
        seen.append(n)
        raise KeyError("boom")

    with pytest.raises(KeyError, match="boom"):
        fatigue.Dirlik(spectre)
    assert len(seen) == 1


@pytest.mark.filterwarnings("ignore::scipy.integrate.IntegrationWarning")
def test_nan_estimate_is_imprecise():
    with pytest.raises(ValueError, match="^Intégration imprécise de la DSP$"):
        fatigue.Dirlik(lambda n: math.nan)


def test_narrow_band_squares_keep_the_interpreters_bits():
    # Stress ranges whose square by the C library's pow (the interpreter's DS ** 2) is not DS * DS.
    rng = np.random.default_rng(5)
    ranges = [float(x) for x in rng.uniform(1.0, 400.0, 200_000) if float(x) ** 2 != float(x) * float(x)][:30]
    assert len(ranges) == 30
    law = fatigue.Bendat(1.0)
    for DS in ranges:
        assert law.p(DS, 0.5) == narrow_band_p(DS, 0.5)
        assert law.p(DS, DS / 4) == narrow_band_p(DS, DS / 4)
