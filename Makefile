# Entry point for people: `make` builds build/capture and build/make_nuclide_table (no
# GoogleTest needed), `make test` builds and runs every test.
# `make check-sanitize` runs every test under AddressSanitizer and UndefinedBehaviorSanitizer;
# `make fuzz` builds the libFuzzer targets, which fuzz/run.sh runs.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Any sanitizer report fails the test that met it.
SANITIZER_ENV = ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The Python package is built for /usr/bin/python3; PYTHON=/path/to/python3 builds it for
# another interpreter (which needs numpy at run time).
PYTHON ?=
PYTHON_FLAGS = $(if $(PYTHON),-DPython3_EXECUTABLE=$(PYTHON))

.PHONY: all configure python validate test test-slurm check-sanitize fuzz bench clean

# The program and the table tool only: a first build needs neither the tests nor GoogleTest.
all: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target capture make_nuclide_table

configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(PYTHON_FLAGS) $(CMAKE_FLAGS)

# `make python`: the package `capture` in $(BUILD_DIR)/python/, importable with
# PYTHONPATH=$(BUILD_DIR)/python; fails when pybind11 or the Python headers are missing.
python:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCAPTURE_PYTHON=ON $(PYTHON_FLAGS) \
	  $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target python_package

# `make validate`: every measured excitation function of data/measured/ computed with the
# default table and held against its measurement, beside the single-barrier baseline:
# summary.csv and the pictures in $(VALIDATION_DIR)/ (docs/validation.md). Builds the
# Python package first; the pictures need matplotlib.
VALIDATION_DIR ?= validation
validate: python
	PYTHONPATH=$(BUILD_DIR)/python MPLBACKEND=Agg $(or $(PYTHON),/usr/bin/python3) \
	  tools/validation/validate.py $(VALIDATION_DIR)

# Every target, then every test; without GoogleTest no test is configured, which fails here.
test: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# A sharded batch on a real single-node Slurm (munged, slurmctld and slurmd started for
# the test and stopped after it), held against the same batch run here. Run as root;
# needs Debian's slurm-wlm and munge.
test-slurm: all
	bash tests/slurm/slurm_test.sh $(BUILD_DIR)

check-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DCAPTURE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure --no-tests=error -j $(JOBS)

fuzz:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DCAPTURE_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

# The performance figures of a run; needs Google Benchmark (libbenchmark-dev).
# BENCH_ARGS passes options, e.g. BENCH_ARGS=--table=/path/to/WS4_Beta4.txt.
bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target capture_bench
	$(BUILD_DIR)/capture_bench $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)

# `make demo`: a first run. Writes the default nuclide table (the evaluated masses and
# deformations built into make_nuclide_table, docs/nuclide-data.md) into $(DEMO_DIR)/,
# runs 16O + 208Pb there and draws the pictures of the run (needs gnuplot; as root it is
# installed with apt-get when missing, otherwise the pictures are skipped). Pictures of an
# earlier demo are removed first, so none is left that this run did not redraw.
# `make install`: `cmake --install` under $(PREFIX) (DESTDIR is honoured): the programs,
# the picture scripts, the Slurm helpers, the manual page, the library, and the Python
# package when it was built (`make python`), where the Python of $(PREFIX) finds it.
DEMO_DIR ?= demo
DEMO_REACTION ?= 16 8 208 82
DEMO_PICTURES = sigma_cap.png potential.png barrier_distribution.png
PREFIX ?= /usr/local

.PHONY: demo install

demo: all
	mkdir -p $(DEMO_DIR)
	cd $(DEMO_DIR) && rm -f $(DEMO_PICTURES)
	$(BUILD_DIR)/make_nuclide_table $(DEMO_DIR)/WS4_Beta4.txt
	cd $(DEMO_DIR) && echo '$(DEMO_REACTION)' | '$(abspath $(BUILD_DIR))/capture'
	@if command -v gnuplot >/dev/null 2>&1; then \
	  tools/plot_run.sh $(DEMO_DIR); \
	elif [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then \
	  echo "gnuplot not found: installing gnuplot-nox"; \
	  if apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y gnuplot-nox; then \
	    tools/plot_run.sh $(DEMO_DIR); \
	  else \
	    echo "Could not install gnuplot-nox: pictures skipped."; \
	  fi; \
	else \
	  echo "gnuplot not found: pictures skipped. Install it (Debian/Ubuntu:"; \
	  echo "sudo apt-get install gnuplot-nox), then run: tools/plot_run.sh $(DEMO_DIR)"; \
	fi

install: all
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD_DIR) --prefix '$(PREFIX)'
