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

.PHONY: all deps build door play test stress package bench fuzz format tidy clean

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
# FUZZ_RUNS inputs (default 10 million), FUZZ_JOBS (default 4) at once; not part of `make test`.
fuzz:
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORLAN_FUZZ=ON -DVORLAN_SANITIZE=ON -DVORLAN_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run $(FUZZ_BUILD)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

tidy:
	cmake -S . -B $(TEST_BUILD) >/dev/null
	find src -name '*.cpp' | xargs clang-tidy -p $(TEST_BUILD) --quiet

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
