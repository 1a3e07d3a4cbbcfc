"""The wind model of the example study: any object with these members serves ModelStructure.

A power-law mean speed over the height, Kaimal-type one-sided turbulence spectra, an
exponential squared coherence and an exponential correlation between elements:

- ``repvent``: the wind frame (its x axis is the mean wind direction);
- ``rho(elem)``: air density (kg/m³);
- ``U(elem)``: mean speed at the element's mid-height, uref·(z/zref)^alpha (m/s);
- ``spectre(f, elem, i)``: one-sided spectrum of component i (0 = u, 1 = v, 2 = w) per hertz;
- ``coherence(f, ek, el, i)``: squared coherence exp(-4·decay_i·f·d / (U_k + U_l)), d the
  distance between the two mid-points;
- ``correlation(ek, el, i)``: exp(-d / length_i);
- ``coefspectre(elem)``: (U, [sigma_u, sigma_v, sigma_w]), the deviations intensity_i·U.

Heights and distances are taken from the element end points, so any element will do. The
model is the package's own wind model brantel.mvent.ModelVent (also the base of the export's
ModelVentVELTRA): its parameters are uref=30.0, zref=10.0, alpha=0.16, rho=1.225, zmin=1.0,
intensities, lengths, decays and repvent.
"""
from brantel.mvent import ModelVent as PowerLawWind  # noqa: F401
