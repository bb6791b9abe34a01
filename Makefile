# make          build the editor as build/zeb
# make run      install what is missing, build, open the editor (ARGS=FILE or DIR passed on)
# make test     install what is missing, build normal, address/undefined and thread sanitizer builds, run every test
# make bench    run the benchmarks, then the rest check in a real window (scripts/rest-check.sh)
# make fuzz     run every fuzz target long (FUZZ_RUNS runs each, FUZZ_JOBS workers; docs/fuzzing.md)
# make install  install the programs and their desktop files (PREFIX=/usr/local, DESTDIR)
# make deb      build the Debian package as build/zeb_VERSION_ARCH.deb
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps build build-asan build-tsan run test bench fuzz install deb clean

all: build

deps:
	@bash scripts/install-deps.sh

build:
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

build-asan:
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZEB_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

# Threads: the program thread, the test's thread, the sound card's. The
# walk-throughs and the desktop tests run a real window in real time (and
# Mesa's software renderer, which they draw through, is not instrumented:
# the thread sanitizer reports its own locking), and the fuzz targets have a
# build of their own, so this leg leaves them out.
build-tsan:
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DZEB_TSAN=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS)

run: deps build
	./build/zeb $(ARGS)

test: deps build build-asan build-tsan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -E '^(walkthrough.*|window_desktop.*|fuzz_.*|fuzzers_skipped)$$'
	@bash scripts/make-deb.sh $(JOBS)
	python3 tests/package/check_package.py build/zeb_*.deb

# The prefix is the configured one: a change of PREFIX reconfigures the
# install rules only, nothing is compiled again for it.
install: deps
	@cmake -S . -B build -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build build -j $(JOBS) --target zeb zebfx zeb_desktop_files
	DESTDIR="$(DESTDIR)" cmake --install build

deb: deps
	@bash scripts/make-deb.sh $(JOBS)

bench: deps build
	./build/zeb_bench
	bash scripts/rest-check.sh

FUZZ_RUNS ?= 1000000
FUZZ_JOBS ?= $(JOBS)
FUZZERS ?= $(patsubst fuzz/%_fuzzer.cpp,%,$(wildcard fuzz/*_fuzzer.cpp))

fuzz: deps build
	@test -d build/fuzz || { echo "fuzzers not built: no clang with -fsanitize=fuzzer"; exit 1; }
	@for t in $(FUZZERS); do \
	  echo "== fuzz_$$t: $(FUZZ_RUNS) runs, $(FUZZ_JOBS) workers, log in build/fuzz-runs/$$t/log"; \
	  mkdir -p build/fuzz-runs/$$t; \
	  fuzz/run.sh build/fuzz/fuzz_$$t $(FUZZ_RUNS) build/fuzz-runs/$$t fuzz/seeds/$$t -fork=$(FUZZ_JOBS) \
	    > build/fuzz-runs/$$t/log 2>&1 || { tail -n 40 build/fuzz-runs/$$t/log; exit 1; }; \
	  grep -E '^INFO: (fuzzed for|exiting)' build/fuzz-runs/$$t/log; \
	done

clean:
	rm -rf build build-asan build-tsan
