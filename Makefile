# make          build the programs: build/zeb and build/zebfx
# make run      install what they need, build them, open the editor (ARGS=FILE or DIR passed on)
# make test     install what is missing, build normal, address/undefined and thread sanitizer
#               builds with the tests, run every test, build and check the Debian package
# make bench    run the benchmarks, then the rest check in a real window (scripts/rest-check.sh)
# make fuzz     run every fuzz target long (FUZZ_RUNS runs each, FUZZ_JOBS workers; docs/fuzzing.md)
# make install  install the programs and their desktop files (PREFIX=/usr/local, DESTDIR)
# make deb      build the Debian package as build/zeb_VERSION_ARCH.deb
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# One line per step and the compilers' own words, no make chatter.
MAKEFLAGS += --no-print-directory
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
QUIET = 2>&1 | { grep -v --line-buffered '^\[ *[0-9]*%\] Built target'; true; }
CONFIGURE = cmake -S . -DCMAKE_RULE_MESSAGES=OFF -Wno-dev --log-level=WARNING
TESTS_OFF = -DBUILD_TESTING=OFF
TESTS_ON = -DBUILD_TESTING=ON

.PHONY: all deps deps-run deps-deb build build-tests build-asan build-tsan run test bench fuzz install deb clean

all: build

# What the programs need to build and run; what the tests and the package need besides.
deps-run:
	@bash scripts/install-deps.sh run
deps-deb:
	@bash scripts/install-deps.sh deb
deps:
	@bash scripts/install-deps.sh test

build:
	@echo "building build/zeb and build/zebfx"
	@$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TESTS_OFF) >/dev/null
	@cmake --build build -j $(JOBS) $(QUIET)

build-tests:
	@echo "building build/ with the tests and benchmarks"
	@$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TESTS_ON) >/dev/null
	@cmake --build build -j $(JOBS) $(QUIET)

build-asan:
	@echo "building build-asan/ (address and undefined-behaviour sanitizers)"
	@$(CONFIGURE) -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZEB_SANITIZE=ON $(TESTS_ON) >/dev/null
	@cmake --build build-asan -j $(JOBS) $(QUIET)

# Threads: the program thread, the test's thread, the sound card's. The
# walk-throughs and the desktop tests run a real window in real time, and
# the fuzz targets have a build of their own, so this leg leaves them out.
build-tsan:
	@echo "building build-tsan/ (thread sanitizer)"
	@$(CONFIGURE) -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DZEB_TSAN=ON $(TESTS_ON) >/dev/null
	@cmake --build build-tsan -j $(JOBS) $(QUIET)

# Every end of the editor has status 1, a normal Quit too; anything else
# (a signal, a usage error) is a failure and shown as one.
run: deps-run build
	@./build/zeb $(ARGS); status=$$?; \
	  if [ $$status -gt 1 ]; then echo "make run: zeb ended with status $$status"; exit $$status; fi

test: deps build-tests build-asan build-tsan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -E '^(walkthrough.*|window_desktop.*|fuzz_.*|fuzzers_skipped)$$'
	@bash scripts/make-deb.sh $(JOBS)
	python3 tests/package/check_package.py build/zeb_*.deb

bench: deps build-tests
	./build/zeb_bench
	bash scripts/rest-check.sh

FUZZ_RUNS ?= 1000000
FUZZ_JOBS ?= $(JOBS)
FUZZERS ?= $(patsubst fuzz/%_fuzzer.cpp,%,$(wildcard fuzz/*_fuzzer.cpp))

fuzz: deps build-tests
	@test -d build/fuzz || { echo "fuzzers not built: no clang with -fsanitize=fuzzer"; exit 1; }
	@for t in $(FUZZERS); do \
	  echo "== fuzz_$$t: $(FUZZ_RUNS) runs, $(FUZZ_JOBS) workers, log in build/fuzz-runs/$$t/log"; \
	  mkdir -p build/fuzz-runs/$$t; \
	  fuzz/run.sh build/fuzz/fuzz_$$t $(FUZZ_RUNS) build/fuzz-runs/$$t fuzz/seeds/$$t -fork=$(FUZZ_JOBS) \
	    > build/fuzz-runs/$$t/log 2>&1 || { tail -n 40 build/fuzz-runs/$$t/log; exit 1; }; \
	  grep -E '^INFO: (fuzzed for|exiting)' build/fuzz-runs/$$t/log; \
	done

# The prefix is the configured one: a change of PREFIX reconfigures the
# install rules only, nothing is compiled again for it.
install: deps-run
	@$(CONFIGURE) -B build -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build build -j $(JOBS) --target zeb zebfx zeb_desktop_files
	DESTDIR="$(DESTDIR)" cmake --install build

deb: deps-deb
	@bash scripts/make-deb.sh $(JOBS)

clean:
	rm -rf build build-asan build-tsan
