"""The wind model of the example study (examples/turbulent_wind.py) for the wind-study tests,
and a variant of it that records its uses.

See that script for what the model offers; one implementation serves both.
"""
import importlib.util
import os

_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "examples",
                       "turbulent_wind.py")
_spec = importlib.util.spec_from_file_location("turbulent_wind", _script)
_module = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_module)
PowerLawWind = _module.PowerLawWind


class RecordingWind(PowerLawWind):
    """The same model, recording every use: ("repvent",), ("rho", name), ("U", name), ..."""

    def __init__(self, *args, **kwargs):
        self.calls = []
        self._repvent = None
        super().__init__(*args, **kwargs)

    @property
    def repvent(self):
        self.calls.append(("repvent",))
        return self._repvent

    @repvent.setter
    def repvent(self, frame):
        self._repvent = frame

    def rho(self, elem):
        self.calls.append(("rho", elem.name))
        return super().rho(elem)

    def U(self, elem):
        self.calls.append(("U", elem.name))
        return super().U(elem)
