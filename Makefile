# The two commands of the README, `make run` and `make test`, and
# `make package`. Each installs what it is missing, then builds: `make run`
# and `make package` only what building and running the program needs,
# `make test` the test tools too.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ifneq ($(CI),)
CMAKE_FLAGS += -DSKARBO_WERROR=ON
endif
FUZZ_SECONDS ?= 60
SHOTS ?= $(BUILD)/screenshots

.PHONY: all deps test-deps build run package test test-sanitize fuzz bench screenshots clean

all: build

deps:
	scripts/install-deps

test-deps:
	scripts/install-deps --test

# Everything, the tests and benchmarks included.
build: test-deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) -DSKARBO_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)

# The programs alone, without the tests: the window, or without a display
# (neither DISPLAY nor WAYLAND_DISPLAY set) what skarbo-cli finds, and where
# skarbo-cli is for the rest.
CLI = $(abspath $(BUILD))/src/cli/skarbo-cli
run: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) -DSKARBO_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS) --target skarbo skarbo-cli
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  exec $(BUILD)/src/ui/main/skarbo; \
	fi; \
	echo; \
	echo "The window needs a display, and there is none here (neither DISPLAY nor WAYLAND_DISPLAY is set)."; \
	echo "The applications Skarbo finds, from skarbo-cli apps:"; \
	echo; \
	if list=$$($(CLI) apps); then \
	  if [ -n "$$list" ]; then echo "$$list"; else echo "(none in /Applications or ~/Applications)"; fi; \
	fi; \
	echo; \
	echo "For the rest (scan, frop, history, restore) run $(CLI) --help"

# $(BUILD)/skarbo_VERSION_ARCH.deb, for `apt-get install ./$(BUILD)/skarbo_*.deb`.
package: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) -DSKARBO_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS) --target package

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
# Leaks inside Qt are suppressed by tests/lsan-qt.supp, which needs full
# stacks through Qt's libraries to tell them from ours.
test-sanitize: test-deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKARBO_SANITIZE=address,undefined
	cmake --build build-sanitize -j$(JOBS)
	ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-qt.supp:print_suppressions=0 \
	  ctest --test-dir build-sanitize --output-on-failure -j$(JOBS)

# Every libFuzzer target for FUZZ_SECONDS each, with its corpus under fuzz/corpus.
fuzz: test-deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKARBO_FUZZ=ON -DSKARBO_TESTS=OFF \
	  -DSKARBO_SANITIZE=address,undefined
	cmake --build build-fuzz -j$(JOBS) --target fuzz_targets
	scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# The benchmarks, then the window's start-up on a virtual display.
bench: build
	scripts/run-benchmarks $(BUILD)
	bench/startup $(BUILD)

# PNGs of the window's states into the folder SHOTS, on a virtual display.
screenshots: build
	scripts/screenshot $(SHOTS) $(BUILD)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
