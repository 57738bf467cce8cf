# The two commands of README.md: `make play` and `make test`. Every build is
# a preset of CMakePresets.json, in the folder the preset names; these
# targets only configure, build and test presets.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
configure = cmake --preset $(1) >/dev/null
build-preset = cmake --build --preset $(1) -j$(JOBS)
test-preset = ctest --preset $(1) -j$(JOBS)
folder = $(shell scripts/preset-dir $(1))

.PHONY: all deps build install play test test-fast asan release-check layers fuzz bench clean web play-web test-web bench-web

all: build

deps:
	@scripts/check-deps

build: deps
	@$(call configure,default)
	@$(call build-preset,default)

# Installs the programs, the demo, the manual pages and the editor files
# (PREFIX=/usr/local by default).
PREFIX ?= /usr/local
install: build
	@cmake --install $(call folder,default) --prefix $(PREFIX)

# Builds the interpreter and the demo, nothing more, and starts the
# interpreter beside the demo adventure: type DEMO.
play: deps
	@$(call configure,default)
	@$(call build-preset,play)
	@cd $(call folder,default)/examples && ../src/quorvan

# Every test, in the normal build and in the sanitizer build.
test: test-fast asan

test-fast: build
	@$(call test-preset,default)

asan: deps
	@$(call configure,asan)
	@$(call build-preset,asan)
	@$(call test-preset,asan)

# Release builds as packagers make them, each without a warning: gcc with a
# distribution's hardening flags, and clang linking the shared libraries,
# whose tests must pass too.
release-check:
	@QUORVAN_CLANG_DEPS=1 scripts/check-deps
	@$(call configure,release-gcc)
	@$(call build-preset,release-gcc)
	@$(call configure,release-clang)
	@$(call build-preset,release-clang)
	@$(call test-preset,release-clang)

# The includes of src/ and tools/ against their layers, by the shared folder's
# tool beside this checkout (LAYERS_TOOL=PATH for another place).
LAYERS_TOOL ?= ../shared/tools/layers.py
layers:
	@test -f $(LAYERS_TOOL) || { echo "make layers: the layer check $(LAYERS_TOOL) is missing: it is the" \
		"shared folder's tools/layers.py beside this checkout (or give LAYERS_TOOL=PATH)" >&2; exit 1; }
	@python3 $(LAYERS_TOOL)

# Every benchmark, each figure beside its limit (bench/README.md); not part of test.
bench: deps
	@QUORVAN_BENCH_DEPS=1 scripts/check-deps
	@JOBS=$(JOBS) bench/run

# Every fuzz target at once, FUZZ_SECONDS each (libFuzzer, clang), each
# replaying its kept regression inputs first.
FUZZ_SECONDS ?= 30
fuzz:
	@QUORVAN_FUZZ_DEPS=1 scripts/check-deps
	@JOBS=$(JOBS) fuzz/run-fuzzers $(FUZZ_SECONDS)

# The browser edition: static files in build-web/web; its demo adventure is
# built by the normal build's qdb.
WEB_PORT ?= 8000
web:
	@QUORVAN_WEB_DEPS=1 scripts/check-deps
	@$(call configure,default)
	@$(call build-preset,default) --target qdb
	@$(call configure,web)
	@$(call build-preset,web)

# Serves the browser edition on this machine only.
play-web: web
	@echo "quorvan in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@cd $(call folder,web)/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The browser tests: headless Chromium plays the page (tests/web/README.md).
test-web: web
	@QUORVAN_WEB_DEPS=test scripts/check-deps
	@$(call build-preset,default) --target play-keys quorvan demo
	@tests/web/run-web-tests $(call folder,default) $(call folder,web)

# The browser edition's figures beside their limits (bench/README.md).
bench-web: web
	@QUORVAN_WEB_DEPS=test QUORVAN_BENCH_DEPS=1 scripts/check-deps
	@$(call configure,bench)
	@$(call build-preset,bench) --target quorvan max-adventure
	@tests/web/install-packages
	@QUORVAN_WEB_DIR=$(call folder,web)/web QUORVAN_NATIVE=$(call folder,bench)/src/quorvan \
	  QUORVAN_MAX_DIR=$(call folder,bench)/bench/max node bench/web-figures.mjs

clean:
	rm -rf $(call folder)
