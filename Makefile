# The two commands of README.md: `make play` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: all deps build install play test test-fast asan release-check fuzz bench clean web play-web test-web bench-web

all: build

deps:
	@scripts/check-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVAN_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Installs the programs, the demo, the manual pages and the editor files
# (PREFIX=/usr/local by default).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Starts the interpreter beside the demo adventure: type DEMO at the prompt.
play: build
	@cd $(BUILD)/examples && ../src/quorvan

# Every test, in the normal build and in the sanitizer build.
test: test-fast asan

test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVAN_SANITIZE=ON -DQUORVAN_WERROR=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# Release builds as packagers make them, each without a warning: gcc with a
# distribution's hardening flags, and clang linking the shared libraries,
# whose tests must pass too.
RELEASE_GCC ?= build-release-gcc
RELEASE_CLANG ?= build-release-clang
HARDENING_CXXFLAGS = -O2 -D_FORTIFY_SOURCE=3 -fstack-protector-strong -fcf-protection
HARDENING_LDFLAGS = -Wl,-z,relro,-z,now
release-check:
	@QUORVAN_CLANG_DEPS=1 scripts/check-deps
	@cmake -S . -B $(RELEASE_GCC) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DQUORVAN_WERROR=ON \
		-DCMAKE_CXX_FLAGS="$(HARDENING_CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(HARDENING_LDFLAGS)" >/dev/null
	@cmake --build $(RELEASE_GCC) -j$(JOBS)
	@cmake -S . -B $(RELEASE_CLANG) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DQUORVAN_WERROR=ON \
		-DQUORVAN_STATIC_LIBS=OFF >/dev/null
	@cmake --build $(RELEASE_CLANG) -j$(JOBS)
	@cd $(RELEASE_CLANG) && ctest --output-on-failure -j$(JOBS)

# Every benchmark, each figure beside its limit (bench/README.md); not part of test.
bench: deps
	@bench/run

# Every fuzz target for FUZZ_SECONDS each (libFuzzer, clang), replaying the
# kept regression inputs first.
FUZZ_SECONDS ?= 30
fuzz:
	@QUORVAN_FUZZ_DEPS=1 scripts/check-deps
	@fuzz/run-fuzzers $(FUZZ_SECONDS)

# The browser edition: static files in $(WEB_BUILD)/web (the demo adventure is
# built by the native qdb). emscripten's optimiser finds Debian's acorn
# through NODE_PATH.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
NODE_MODULES = $(shell dpkg -L node-acorn 2>/dev/null | sed -n 's|/acorn/package.json$$||p' | head -1)
web:
	@QUORVAN_WEB_DEPS=1 scripts/check-deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVAN_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target demo
	@NODE_PATH=$(NODE_MODULES) emcmake cmake -S web -B $(WEB_BUILD) -DQUORVAN_WERROR=ON \
		-DQUORVAN_DEMO_DIR=$(abspath $(BUILD))/examples >/dev/null
	@NODE_PATH=$(NODE_MODULES) cmake --build $(WEB_BUILD) -j$(JOBS)

# Serves the browser edition on this machine only.
play-web: web
	@echo "quorvan in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@cd $(WEB_BUILD)/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The browser tests: headless Chromium plays the page (tests/web/README.md).
test-web: web
	@QUORVAN_WEB_DEPS=test scripts/check-deps
	@cmake --build $(BUILD) -j$(JOBS) --target play-keys quorvan
	@tests/web/run-web-tests $(BUILD) $(WEB_BUILD)

# The browser edition's figures beside their limits (bench/README.md).
bench-web: web
	@QUORVAN_WEB_DEPS=test scripts/check-deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVAN_BENCH=ON >/dev/null
	@cmake --build build-bench -j$(JOBS) --target quorvan max-adventure
	@tests/web/install-packages
	@QUORVAN_WEB_DIR=$(abspath $(WEB_BUILD))/web QUORVAN_NATIVE=$(abspath build-bench)/src/quorvan \
	  QUORVAN_MAX_DIR=$(abspath build-bench)/bench/max node bench/web-figures.mjs

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_GCC) $(RELEASE_CLANG) $(WEB_BUILD)
