# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands. Every target installs what is missing first.
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
FUZZ_SECONDS ?= 20
# Optimised, with line tables for backtraces: full debugging information
# makes every compile half as slow again (-DCMAKE_BUILD_TYPE=Debug for gdb).
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
               -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

SOAK_MINUTES ?= 10
PREFIX ?= /usr/local
# Tests run this many at a time (each end-to-end program's cases one by one).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The stages of `make check` (scripts/check.sh) see the same settings.
export BUILD FUZZ_BUILD TSAN_BUILD FUZZ_SECONDS CMAKE_FLAGS JOBS
# The programs `make demo` runs; everything else is built by `make build`.
PROGRAMS = meterdesk meterdesk-cli meterdesk-sim

.PHONY: all deps check-deps bench-deps configure build programs demo check test fuzz fuzz-build \
        fuzz-long format licences layers names tidy bench soak sanitize tsan install package package-test \
        screenshots clean

all: build

deps:
	@scripts/install-deps.sh build

check-deps:
	@scripts/install-deps.sh check

bench-deps:
	@scripts/install-deps.sh bench

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# Everything: the programs, their data, the tests.
build: configure
	cmake --build $(BUILD)

# Only the three programs, for the demo's first run on a new machine.
programs: configure
	cmake --build $(BUILD) --target $(PROGRAMS)

demo: programs
	scripts/demo.sh $(BUILD)

# The programs, their desktop entry, file types, icons and manual pages under
# PREFIX (DESTDIR=... stages them elsewhere, as a package build does).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD). The maintainer is the project's team unless
# MAINTAINER="Name <address>" names another (kept for later runs).
package: build
	$(if $(MAINTAINER),cmake -S . -B $(BUILD) -DMD_PACKAGE_MAINTAINER="$(MAINTAINER)")
	cd $(BUILD) && cpack

# The package installed for real (as root): the programs from /usr/bin, the
# manual page, the file types, then removed without a trace.
package-test: package
	scripts/package-test.sh $(BUILD)

# The manual's pictures: the screenshot tour drives the desktop program with
# the simulated meter on a virtual X display and writes docs/manual/images.
screenshots: build
	xvfb-run -a -s "-screen 0 1280x1024x24" \
	  $(BUILD)/tests/manual/screenshot_tour docs/manual/images tests/fixtures

# The Qt-free core with clang's address and undefined-behaviour sanitizers:
# the libFuzzer targets, the simulator and the core's unit tests in one build.
fuzz-build: check-deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DMD_FUZZ=ON -DMD_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=Debug \
	      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD)

fuzz: fuzz-build
	scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Every target for FUZZ_SECONDS (here an hour unless given); the corpora in
# fuzz/corpus grow by what is found and are kept minimised.
fuzz-long: FUZZ_SECONDS = 3600
fuzz-long: fuzz-build
	scripts/fuzz-long.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Qt-free core's and the simulator's unit tests under AddressSanitizer
# and UndefinedBehaviorSanitizer (the fuzz build); any finding fails its test.
sanitize: fuzz-build
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(FUZZ_BUILD) --output-on-failure --timeout 300 -j$(JOBS)

# The link thread, the serial reader and the hand-over of the engine's events
# to the caller's thread (the io tests) under ThreadSanitizer; what Qt
# synchronises out of its sight is listed, with reasons, in the suppressions.
tsan: check-deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DMD_SANITIZE=thread \
	      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
	cmake --build $(TSAN_BUILD) --target test_io
	QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$(CURDIR)/tests/sanitizers/tsan-qt.supp" \
	  $(TSAN_BUILD)/tests/io/test_io

format: check-deps
	scripts/check-format.sh

licences:
	scripts/check-licence-headers.sh

# The documents against the code: the includes of src/ against CONVENTIONS.md's
# layer table; NAMES.md and the namespace table against what src/ declares;
# every file, folder and class the Markdown names in backticks against the tree.
layers:
	scripts/check-layers.py

names:
	scripts/check-names.py
	scripts/check-docs.py

tidy: check-deps build
	scripts/check-tidy.sh $(BUILD)

# Everything, each stage timed: the fast checks first, the build, then CTest
# (whose tests mostly wait on real time) with the fuzzers, sanitizers,
# clang-tidy and ThreadSanitizer beside it at the lowest priority; CTest's
# summary and the table of times are what is left on the screen.
check:
	scripts/check.sh

# The quick loop: build, then CTest alone.
test: check-deps build
	ctest --test-dir $(BUILD) --output-on-failure --timeout 300 -j$(JOBS)

bench: CMAKE_FLAGS += -DMD_BENCH=ON
bench: bench-deps configure
	cmake --build $(BUILD)
	cmake --build $(BUILD) --target run_benchmarks

# The simulator on a pseudo-terminal with faults and `meterdesk-cli record`
# reconnecting, for SOAK_MINUTES.
soak: build
	SOAK_MINUTES=$(SOAK_MINUTES) scripts/soak.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
