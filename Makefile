# Thin wrapper over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: all deps deps-fuzz deps-web build play test test-release test-asan test-web web web-serve web-bench bench fuzz fuzz-build soak clean

all: build

deps:
	@tools/install-deps.sh

deps-fuzz:
	@tools/install-deps.sh --fuzz

deps-web:
	@tools/install-deps.sh --web

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: deps build
	./build/wildmend

test: deps test-release test-asan test-web

test-release: build
	ctest --preset release -j $(JOBS)

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j $(JOBS)

# The browser build: its libraries are built once (tools/web/build-deps.sh)
# into a prefix that later builds reuse.
export NODE_PATH ?= /usr/share/nodejs
web: deps-web
	@prefix="$$(tools/web/build-deps.sh | tail -n 1)" && \
	cmake --preset web -DWILDMEND_WEB_PREFIX="$$prefix" >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves build-web/ at http://$(WEB_HOST):$(WEB_PORT)/ (WEB_HOST=0.0.0.0 for a phone on the same network).
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
web-serve: web
	tools/web/serve.py --host $(WEB_HOST) --port $(WEB_PORT) build-web

# The browser game played by touch in headless Chromium.
test-web: web
	ctest --test-dir build-web --output-on-failure

# The browser game's first load, frame times beside an empty SDL page's, and
# its heap after WILDMEND_WEB_SECONDS (default 120) of automatic play.
web-bench: web
	cmake --build --preset web --target empty-page
	tests/web/run.sh build-web bench/web/frames.js

# The frame table, then half an hour of automatic play's resident memory and
# the idle CPU of still screens in a window under Xvfb (a few minutes each).
bench: deps build
	./build/wildmend_bench
	tools/long-session-memory.sh build/wildmend
	tools/idle-cpu.sh build/wildmend

# Every loader's libFuzzer harness, FUZZ_SECONDS each (FUZZ_RUNS: also stop
# after that many inputs), FUZZ_JOBS at a time; a table of the figures at the end.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
FUZZ_JOBS ?= 6

fuzz: deps deps-fuzz fuzz-build
	tools/fuzz.sh $(FUZZ_SECONDS) "$(FUZZ_RUNS)" $(FUZZ_JOBS)

fuzz-build:
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# A million random touches on the AddressSanitizer/UBSan build, in parallel processes.
SOAK_TOUCHES ?= 1000000
SOAK_JOBS ?= 12
soak: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target wildmend
	tools/soak.sh $(SOAK_TOUCHES) $(SOAK_JOBS)

clean:
	rm -rf build build-asan build-fuzz build-web
