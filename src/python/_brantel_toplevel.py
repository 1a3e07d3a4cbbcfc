"""Top-level names for modules that live inside the brantel package.

Some modules are imported by plain names (``import geometrie``, ``from eqsys import eqsys``,
``import vent``).  This finder, installed from a ``.pth`` file, answers those names with the
very module object of the package, so that each extension module is initialised once and its
classes are the same under both names.  Nothing is imported until such a name is asked for.
"""
import importlib
import importlib.abc
import importlib.machinery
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


# Extension modules that do something when run as the main program (python -m). runpy needs a
# code object, which an extension module lacks: their loader gains get_code, returning this
# code, while an import loads the module exactly as before and runs nothing.
MAIN_CODE = {
    "brantel.elements.cable": "from brantel.elements.cable import *\nimport unittest\nunittest.main()\n",
}


class _RunnableLoader(importlib.abc.Loader):
    def __init__(self, loader, code):
        self._loader, self._code = loader, code

    def create_module(self, spec):
        return self._loader.create_module(spec)

    def exec_module(self, module):
        self._loader.exec_module(module)

    def is_package(self, name):
        return False

    def get_code(self, name):
        return compile(self._code, f"<{name} as main>", "exec")


class _MainFinder(importlib.abc.MetaPathFinder):
    def find_spec(self, name, path, target=None):
        if name not in MAIN_CODE:
            return None
        spec = importlib.machinery.PathFinder.find_spec(name, path)
        if spec is not None and spec.loader is not None:
            spec.loader = _RunnableLoader(spec.loader, MAIN_CODE[name])
        return spec


def install():
    if not any(isinstance(f, _AliasFinder) for f in sys.meta_path):
        sys.meta_path.append(_AliasFinder())
    if not any(isinstance(f, _MainFinder) for f in sys.meta_path):
        sys.meta_path.insert(0, _MainFinder())
