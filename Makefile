# Entry point for people: `make` builds build/capture and build/make_nuclide_table (no
# GoogleTest needed), `make test` builds and runs every test.
# Each target first makes sure the Debian packages it needs are there (debian-packages.txt,
# grouped by what needs them): as root it installs the missing ones, otherwise it stops
# with the apt-get line to run. NEEDS names the groups beyond `build`; a target's NEEDS
# also holds for the targets it depends on, so one check (one apt-get) covers a run.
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

NEEDS ?=
PACKAGES = tools/debian_packages.sh

.PHONY: all configure packages python validate calibrate test test-slurm check-sanitize fuzz bench clean

# The program and the table tool only: a first build needs neither the tests nor GoogleTest.
all: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target capture make_nuclide_table

configure: packages
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(PYTHON_FLAGS) $(CMAKE_FLAGS)

packages:
	$(PACKAGES) build $(NEEDS)

# `make python`: the package `capture` in $(BUILD_DIR)/python/, importable with
# PYTHONPATH=$(BUILD_DIR)/python. Where it cannot be built the target python_package says
# why and fails; the build directory is configured as for `make`, so nothing of a failed
# attempt stays behind to break the next `make`.
python: NEEDS = python
python: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target python_package

# `make validate`: every measured excitation function shipped (data/measured/ and the
# EXFOR entries of data/exfor/) computed with the default table and held against its
# measurement, beside the single-barrier baseline: the tables and pictures in
# $(VALIDATION_DIR)/ (docs/validation.md); VALIDATE_FLAGS=--per-reaction adds a picture per
# set. Builds the Python package first; the pictures need matplotlib.
VALIDATION_DIR ?= validation
VALIDATE_FLAGS ?=
validate: python
	PYTHONPATH=$(BUILD_DIR)/python MPLBACKEND=Agg $(or $(PYTHON),/usr/bin/python3) \
	  tools/validation/validate.py $(VALIDATION_DIR) $(VALIDATE_FLAGS)

# `make calibrate`: the band's calibration (docs/uncertainty.md) from every shipped set
# that measures capture: data/calibration.csv and data/calibration_classes.csv, which the
# package ships, the inputs' errors (mass_errors.csv, input_errors.csv; the liquid-drop
# formula's from make_nuclide_table), and the leave-one-system-out proof of the calibration in
# $(VALIDATION_DIR)/ (coverage.csv, widths.csv, coverage.png). Builds the Python package
# first, and with it make_nuclide_table.
calibrate: python
	PYTHONPATH=$(BUILD_DIR)/python MPLBACKEND=Agg MAKE_NUCLIDE_TABLE=$(BUILD_DIR)/make_nuclide_table \
	  $(or $(PYTHON),/usr/bin/python3) tools/calibration/calibrate.py data --proof $(VALIDATION_DIR)

# Every target, the Python package among them, then every test; without GoogleTest no
# test is configured, which fails here. The reasons of skipped tests are shown last.
test: NEEDS = test python pictures
test: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS) \
	  --output-junit ctest-report.xml
	@awk -f tests/support/skip_reasons.awk $(BUILD_DIR)/ctest-report.xml

# A sharded batch on a real single-node Slurm (munged, slurmctld and slurmd started for
# the test and stopped after it), held against the same batch run here. Run as root;
# needs Debian's slurm-wlm and munge.
test-slurm: NEEDS = cluster
test-slurm: all
	bash tests/slurm/slurm_test.sh $(BUILD_DIR)

check-sanitize: NEEDS = fuzz test pictures
check-sanitize: packages
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DCAPTURE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure --no-tests=error -j $(JOBS)

fuzz: NEEDS = fuzz
fuzz: packages
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DCAPTURE_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

# The performance figures of a run; needs Google Benchmark (libbenchmark-dev).
# BENCH_ARGS passes options, e.g. BENCH_ARGS=--table=/path/to/WS4_Beta4.txt.
bench: NEEDS = bench
bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target capture_bench
	$(BUILD_DIR)/capture_bench $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)

# `make demo`: a first run. Writes the default nuclide table (the evaluated masses and
# deformations built into make_nuclide_table, docs/nuclide-data.md) into $(DEMO_DIR)/,
# computes REACTION (projectile and target, "48Ca 248Cm" or "48 20 248 96") into
# $(DEMO_DIR)/<reaction>/, for example demo/16O_208Pb/, shows what the console program
# prints for it and draws the pictures of the run. Pictures of an earlier demo of the
# reaction are removed first, so none is left that this run did not redraw.
# `make install`: `cmake --install` under $(PREFIX) (DESTDIR is honoured): the programs,
# the picture scripts, the Slurm helpers, the manual page, the library, and the Python
# package when it was built (`make python`), where the Python of $(PREFIX) finds it.
DEMO_DIR ?= demo
REACTION ?= 16O 208Pb
DEMO_PICTURES = sigma_cap.png potential.png barrier_distribution.png
PREFIX ?= /usr/local

.PHONY: demo install

demo: NEEDS = pictures
demo: all
	mkdir -p $(DEMO_DIR)
	$(BUILD_DIR)/make_nuclide_table $(DEMO_DIR)/WS4_Beta4.txt
	echo '$(REACTION)' > $(DEMO_DIR)/reaction.txt
	$(BUILD_DIR)/capture --batch $(DEMO_DIR)/reaction.txt --table $(DEMO_DIR)/WS4_Beta4.txt \
	  --out $(DEMO_DIR) --jobs 1 --quiet
	@run="$(DEMO_DIR)/$$(sed -n '2s/^[^,]*,\([^,]*\),.*/\1/p' $(DEMO_DIR)/summary.csv)" && \
	  cat "$$run/console.out" && \
	  (cd "$$run" && rm -f $(DEMO_PICTURES)) && \
	  tools/plot_run.sh "$$run"

install: all
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD_DIR) --prefix '$(PREFIX)'
