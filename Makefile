# The README's commands.  Everything the project needs is installed from here.
PYTHON ?= python3
VENV   := .venv
PY     := $(VENV)/bin/python
PIP    := $(PY) -m pip --disable-pip-version-check
BUILD_DEPS := 'scikit-build-core>=0.10' 'pybind11>=2.13' 'cmake>=3.20' ninja

.PHONY: all install test demo bench inplace sanitize clean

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
	cd examples && for f in $(DEMOS); do echo "== $$f"; ../$(PY) $$f || exit 1; done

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

# Memory and undefined-behaviour checks: every extension module built with AddressSanitizer and
# UndefinedBehaviorSanitizer into a build folder and package tree of its own, and the whole test
# suite run on them. The interpreter itself is not instrumented, so the sanitizer runtime (with
# libstdc++, whose exceptions it intercepts) is preloaded, and ASan's leak check, which would
# report the interpreter's own allocations at exit, is off. The environment is exported, so the
# interpreters that tests start inherit it. Any report is written under SAN_LOGS and fails the
# target. Python's own allocator is replaced by malloc (PYTHONMALLOC), so that a read of a
# list's storage freed behind the native code's back is a use after free that ASan sees rather
# than a read of a recycled pool block. -O1 and line tables only (-g1) keep the build short on small CI machines; the reports
# still name files and lines. The build type is RelWithDebInfo, its flags replaced by those: under
# any type but Debug and RelWithDebInfo pybind11 strips the modules, and a report would name
# only `module.so+0x...`.
SAN_BUILD := build/sanitize
SAN_TREE  := $(abspath $(SAN_BUILD)/tree)
SAN_LOGS  := $(abspath $(SAN_BUILD)/logs)
SAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
SAN_PRELOAD = $(shell $(CXX) -print-file-name=libasan.so) $(shell $(CXX) -print-file-name=libstdc++.so.6)
sanitize: install
	$(VENV)/bin/cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=$(CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_MODULE_LINKER_FLAGS="$(SAN_FLAGS)" \
	  -DBRANTEL_INPLACE=ON -DBRANTEL_TREE=$(SAN_TREE) \
	  -Dpybind11_DIR=$$($(PY) -m pybind11 --cmakedir) -DPython_EXECUTABLE=$(abspath $(PY)) > /dev/null
	$(VENV)/bin/cmake --build $(SAN_BUILD)
	rm -rf $(SAN_LOGS) && mkdir -p $(SAN_LOGS)
	export PYTHONPATH=$(SAN_TREE):$(abspath src/python) LD_PRELOAD="$(SAN_PRELOAD)" PYTHONMALLOC=malloc \
	  ASAN_OPTIONS=detect_leaks=0:log_path=$(SAN_LOGS)/asan \
	  UBSAN_OPTIONS=print_stacktrace=1:log_path=$(SAN_LOGS)/ubsan; \
	$(VENV)/bin/pytest -q; status=$$?; \
	if [ -n "$$(ls -A $(SAN_LOGS))" ]; then cat $(SAN_LOGS)/*; echo "sanitizer reports in $(SAN_LOGS)"; exit 1; fi; \
	exit $$status

clean:
	rm -rf build $(VENV)
	find src/brantel -name '*.so' -delete
