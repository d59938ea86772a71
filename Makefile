# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: all deps build play test test-release test-asan bench clean

all: build

deps:
	@tools/install-deps.sh

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: deps build
	./build/wildmend

test: deps test-release test-asan

test-release: build
	ctest --preset release -j $(JOBS)

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j $(JOBS)

bench: deps build
	./build/wildmend_bench

clean:
	rm -rf build build-asan
