# The README's commands.  Everything the project needs is installed from here.
PYTHON ?= python3
VENV   := .venv
PY     := $(VENV)/bin/python
PIP    := $(PY) -m pip --disable-pip-version-check
BUILD_DEPS := 'scikit-build-core>=0.10' 'pybind11>=2.13' 'cmake>=3.20' ninja

.PHONY: all install test demo bench inplace clean

all: install

$(VENV)/.ready: pyproject.toml
	$(PYTHON) -m venv $(VENV)
	$(PIP) install -q --upgrade pip
	$(PIP) install -q $(BUILD_DEPS)
	touch $@

# Builds without isolation so that the persistent build dir (build/<wheel tag>) stays valid
# and rebuilds are incremental.
install: $(VENV)/.ready
	$(PIP) install -q --no-build-isolation '.[test]'

test: install
	$(VENV)/bin/pytest -q

# The examples, in the order the demo runs them (each from examples/).
DEMOS := demo.py section_figures.py beam_prestress.py frame_portal.py tank_wavemaker.py wind_vectors.py

demo: install
	cd examples && for f in $(DEMOS); do [ -f $$f ] || continue; echo "== $$f"; ../$(PY) $$f || exit 1; done

bench: install
	@for f in $(filter-out bench/timing.py,$(wildcard bench/*.py)); do echo "== $$f"; $(PY) $$f || exit 1; done

# Development: build the extension modules into a package tree (PYTHONPATH=<tree> to use them),
# src by default. `make inplace TARGETS="mod_section_lois"` builds only the named targets;
# BUILD=<dir> picks the build dir and TREE=<dir> a package tree of its own.
BUILD ?= build/inplace
TREE  ?= src
inplace: $(VENV)/.ready
	$(VENV)/bin/cmake -S . -B $(BUILD) -G Ninja -DBRANTEL_INPLACE=ON -DBRANTEL_TREE=$(abspath $(TREE)) \
	  -Dpybind11_DIR=$$($(PY) -m pybind11 --cmakedir) -DPython_EXECUTABLE=$(abspath $(PY)) > /dev/null
	$(VENV)/bin/cmake --build $(BUILD) $(if $(TARGETS),--target $(TARGETS))

clean:
	rm -rf build $(VENV)
	find src/brantel -name '*.so' -delete
