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

demo: install
	cd examples && ../$(PY) demo.py && ../$(PY) section_figures.py

bench: install
	@for f in $(filter-out bench/timing.py,$(wildcard bench/*.py)); do echo "== $$f"; $(PY) $$f || exit 1; done

# Development: build the extension modules into the source tree (PYTHONPATH=src to use them).
# `make inplace TARGETS="mod_section_lois"` builds only the named targets; BUILD=<dir> picks the build dir.
BUILD ?= build/inplace
inplace: $(VENV)/.ready
	$(VENV)/bin/cmake -S . -B $(BUILD) -G Ninja -DBRANTEL_INPLACE=ON \
	  -Dpybind11_DIR=$$($(PY) -m pybind11 --cmakedir) -DPython_EXECUTABLE=$(abspath $(PY)) > /dev/null
	$(VENV)/bin/cmake --build $(BUILD) $(if $(TARGETS),--target $(TARGETS))

clean:
	rm -rf build $(VENV)
	find src/brantel -name '*.so' -delete
