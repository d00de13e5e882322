# Two entry points for a fresh machine: `make play` and `make test`.
# Both install what is missing first (scripts/install-deps), then build with CMake.

BUILD      ?= build
TEST_BUILD ?= build-test
DEMO       ?= demo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

FUZZ_BUILD ?= build-fuzz

# The release build (no tests) and the test build (sanitizers, warnings as errors).
CONFIGURE_RELEASE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLAN_TESTS=OFF >/dev/null
CONFIGURE_TEST    = cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORLAN_SANITIZE=ON -DVORLAN_WERROR=ON >/dev/null

.PHONY: all deps build door play test stress package bench fuzz fuzz-smoke format format-check \
        tidy ci clean

all: build

deps:
	@scripts/install-deps

build: deps
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD) -j $(JOBS)

# Only what the door needs: the compiler and CMake, the door and its dictionary.
door:
	@scripts/install-deps door
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD) -j $(JOBS) --target vorlan vorlan_dictionary

play: door
	@scripts/make-demo $(BUILD) $(DEMO)
	@cd $(DEMO) && ../$(BUILD)/src/driver/vorlan

test: deps
	$(CONFIGURE_TEST)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) -LE stress

# The long stress run: 32 doors on one data directory, some calls killed (VORLAN_STRESS_SEED
# repeats a run).
stress: deps
	$(CONFIGURE_TEST)
	cmake --build $(TEST_BUILD) -j $(JOBS) --target e2e_stress_test e2e_kill_test
	cd $(TEST_BUILD) && ctest --output-on-failure -V -L stress

# The Debian package, in $(BUILD): vorlan_<version>_<arch>.deb.
package:
	@scripts/install-deps package
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD) -j $(JOBS) --target package

bench: build
	@bench/run $(BUILD)

# libFuzzer targets with ASan and UBSan, each run for FUZZ_TIME seconds (default 600) or
# FUZZ_RUNS inputs (default 10 million), FUZZ_JOBS (default 4) at once; not part of `make test`,
# which replays the committed corpus only.
fuzz:
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORLAN_FUZZ=ON -DVORLAN_SANITIZE=ON -DVORLAN_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run $(FUZZ_BUILD)

# CI's short fuzz run: every target for a few seconds on the committed corpus (FUZZ_TIME, default
# 5), or, without clang's libFuzzer, the corpus replayed through the test build's targets.
fuzz-smoke: deps
	@scripts/install-deps fuzz || echo "fuzz-smoke: going on without clang"
	$(CONFIGURE_TEST)
	@JOBS=$(JOBS) scripts/fuzz-smoke $(FUZZ_BUILD) $(TEST_BUILD)

# clang-format 14 with the committed .clang-format, on every .cpp and .h under src, tests, bench
# and fuzz: `format` rewrites, `format-check` names the files that differ and fails.
format:
	@scripts/install-deps lint
	@JOBS=$(JOBS) scripts/format

format-check:
	@scripts/install-deps lint
	@JOBS=$(JOBS) scripts/format --check

# clang-tidy 14 with the committed .clang-tidy on every file the test build compiles; fails on
# any finding.
tidy: deps
	@scripts/install-deps lint
	$(CONFIGURE_TEST)
	@JOBS=$(JOBS) scripts/tidy $(TEST_BUILD)

# What CI runs (.ci/run).
ci:
	@.ci/run

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
