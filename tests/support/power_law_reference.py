"""The power-law turbulent wind model written out in plain Python: the oracle of the package's
own wind model (brantel.mvent.ModelVent)."""
import math

from brantel.geometrie import Repere


class PowerLawReference:
    def __init__(self, uref=30.0, zref=10.0, alpha=0.16, rho=1.225, zmin=1.0,
                 intensities=(0.15, 0.12, 0.08), lengths=(150.0, 50.0, 15.0),
                 decays=(10.0, 8.0, 6.0), repvent=None):
        self.uref, self.zref, self.alpha, self.zmin = uref, zref, alpha, zmin
        self.air = rho
        self.intensities, self.lengths, self.decays = intensities, lengths, decays
        self.repvent = Repere() if repvent is None else repvent

    @staticmethod
    def midpoint(elem):
        return tuple(0.5 * (a + b) for a, b in zip(elem.ptA, elem.ptB))

    def distance(self, ek, el):
        return math.dist(self.midpoint(ek), self.midpoint(el))

    def rho(self, elem):
        return self.air

    def U(self, elem):
        z = max(self.midpoint(elem)[2], self.zmin)
        return self.uref * (z / self.zref) ** self.alpha

    def sigmas(self, elem):
        return [i * self.U(elem) for i in self.intensities]

    def coefspectre(self, elem):
        return (self.U(elem), self.sigmas(elem))

    def spectre(self, f, elem, i):
        u = self.U(elem)
        scale = self.lengths[i] / u
        return self.sigmas(elem)[i] ** 2 * 6.8 * scale / (1 + 10.2 * f * scale) ** (5 / 3)

    def coherence(self, f, ek, el, i):
        return math.exp(-4 * self.decays[i] * f * self.distance(ek, el) / (self.U(ek) + self.U(el)))

    def correlation(self, ek, el, i):
        return math.exp(-self.distance(ek, el) / self.lengths[i])
