# Entry point for people: `make` builds build/capture, `make test` builds and runs every test.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure test clean

all: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

test: all
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)

# `make demo`: a first run. Writes the default nuclide table into $(DEMO_DIR)/, runs
# 16O + 208Pb there and draws the pictures of the run (needs gnuplot; as root it is
# installed with apt-get when missing, otherwise the pictures are skipped).
# `make install`: capture, make_nuclide_table and plot_run.sh into $(PREFIX)/bin.
DEMO_DIR ?= demo
DEMO_REACTION ?= 16 8 208 82
PREFIX ?= /usr/local

.PHONY: demo install

demo: all
	mkdir -p $(DEMO_DIR)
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
	install -D -m 755 $(BUILD_DIR)/capture $(DESTDIR)$(PREFIX)/bin/capture
	install -D -m 755 $(BUILD_DIR)/make_nuclide_table $(DESTDIR)$(PREFIX)/bin/make_nuclide_table
	install -D -m 755 tools/plot_run.sh $(DESTDIR)$(PREFIX)/bin/plot_run.sh
