# The two commands of README.md: `make play` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: all deps build play test test-fast asan release-check fuzz bench clean

all: build

deps:
	@scripts/check-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVAN_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_GCC) $(RELEASE_CLANG)
