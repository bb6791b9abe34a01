# make          build the editor as build/zeb
# make run      install what is missing, build, open the editor
# make test     install what is missing, build normal and sanitizer builds, run every test
# make bench    run the benchmarks
JOBS ?= $(shell nproc)

.PHONY: all deps build build-asan run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build:
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

build-asan:
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZEB_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

run: deps build
	./build/zeb

test: deps build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

bench: deps build
	./build/zeb_bench

clean:
	rm -rf build build-asan
