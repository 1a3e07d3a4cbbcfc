"""Plain-Python statements of the fatigue and wind-spectrum formulas, with scipy's quad.

Oracles for brantel.acier.fatigue and brantel.vent.dsp: the same formulas written as
ordinary interpreter code (operations in the documented order), so the modules' results can
be held against them bit for bit, and their quadratures against scipy.integrate.quad itself.
The models passed in are used only through their public members (p, n, wohler).
"""
import warnings
from math import exp, log

import numpy as np
from scipy import integrate


def dirlik_p(moments, DS, sig=0):
    m0, m1, m2, m3, m4 = moments
    gam = m2 / (m0 * m4) ** 0.5
    xm = (m1 / m0) * (m2 / m4) ** 0.5
    D1 = 2 * (xm - gam**2) / (1 + gam**2)
    R = (gam - xm - D1**2) / (1 - gam - D1 + D1**2)
    D2 = (1 - gam - D1 + D1**2) / (1 - R)
    D3 = 1 - D1 - D2
    Q = 1.25 * (gam - D3 - D2 * R) / D1
    if sig == 0:
        sig = m0**0.5
    Z = DS / (2 * sig)
    return ((D1 / Q) * exp(-Z / Q) + ((D2 * Z) / R**2) * exp(-(Z**2) / (2 * R**2))
            + (D3 * Z) * exp(-(Z**2) / 2)) / (2 * sig)


def narrow_band_p(DS, sig, lam=None):
    lead = DS if lam is None else lam * DS
    return (lead * exp(-(DS**2) / (2 * (2 * sig) ** 2))) / (2 * sig) ** 2


def moments(spectre):
    out = []
    for m in range(5):
        value, error = integrate.quad(lambda n: n**m * spectre(n), 0, np.inf)
        if not error < 1e-05:
            raise ValueError("Intégration imprécise de la DSP")
        out.append(value)
    return out


def endom(U, T, a, etendue, detail, borne=0, alpha=2):
    sig = a * U**alpha

    def f(DS):
        if not detail.wohler(DS) > 0:
            return 0
        return etendue.p(DS, sig) / detail.wohler(DS) * T * etendue.n

    if U == 0:
        return 0
    if borne <= 0:
        return integrate.quad(f, 0, np.inf)[0]
    return integrate.quad(f, 0, borne)[0]


def Etot(T, a, etendue, detail, vent, borneDS=0, borneU=0, alpha=2):
    def edu(U):
        Ts = T * 365.25 * 24 * 60 * 60
        return endom(U, Ts, a, etendue, detail, borneDS, alpha) * vent.p(U)

    if borneU <= 0:
        return integrate.quad(edu, 0, np.inf)[0]
    return integrate.quad(edu, 0, borneU)[0]


class Wohler:
    """A detail category written as a plain class (same curve as Detail)."""

    def __init__(self, m1=3, m2=5, DSC=50, Nc=2e6, Nd=5e6, Nl=1e8):
        self.m1, self.m2, self.DSC, self.Nc, self.Nd, self.Nl = m1, m2, DSC, Nc, Nd, Nl

    def wohler(self, DS):
        C1 = self.Nc * self.DSC**self.m1
        DSD = (self.Nd / C1) ** (-1 / self.m1)
        C2 = self.Nd * DSD**self.m2
        DSL = (C2 / self.Nl) ** (1 / self.m2)
        if DS > DSD:
            return C1 * DS ** (-self.m1)
        if DS > DSL:
            return C2 * DS ** (-self.m2)
        return 0


def length_scale(z, z0):
    return 300 * (z / 200) ** (0.67 + 0.05 * log(z0))


def recorded(call):
    """Result of call() (or the exception it raised) and the texts of the warnings it gave."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            result = call()
        except Exception as e:  # noqa: BLE001 - the oracle compares exceptions too
            result = (type(e), str(e))
    return result, [str(w.message) for w in caught]
