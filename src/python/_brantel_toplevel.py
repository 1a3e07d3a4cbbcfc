"""Top-level names for modules that live inside the brantel package.

Some modules are imported by plain names (``import geometrie``, ``from eqsys import eqsys``,
``import vent``).  This finder, installed from a ``.pth`` file, answers those names with the
very module object of the package, so that each extension module is initialised once and its
classes are the same under both names.  Nothing is imported until such a name is asked for.
"""
import importlib
import importlib.abc
import importlib.util
import sys

ALIASES = {
    "geometrie": "brantel.geometrie",
    "eqsys": "brantel.eqsys",
    "vent": "brantel.ventspectral.vent",
    "mvent": "brantel.mvent",
    "veltra": "brantel.veltra",
}


class _AliasFinder(importlib.abc.MetaPathFinder, importlib.abc.Loader):
    def find_spec(self, name, path, target=None):
        if path is None and name in ALIASES:
            return importlib.util.spec_from_loader(name, self)
        return None

    def create_module(self, spec):
        return importlib.import_module(ALIASES[spec.name])

    def exec_module(self, module):
        pass


def install():
    if not any(isinstance(f, _AliasFinder) for f in sys.meta_path):
        sys.meta_path.append(_AliasFinder())
