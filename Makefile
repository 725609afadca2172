# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, build, test and run. Every target installs what is missing first; on a bare machine,
# where make itself is missing, run scripts/install-deps once before the first make.

BUILD_DIR := build
# A shell started with an empty environment (env -i) searches a path of its own but hands none on,
# and cmake finds its own modules through the search path.
export PATH ?= /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps configure build program test lint test-sanitize fuzz run bench screenshot screenshots \
	package clean windows test-windows bench-windows train-digits

all: build

deps:
	@scripts/install-deps

configure: deps
	@echo "Configuring the build in $(BUILD_DIR)/"
	@cmake --preset default > /dev/null

build: configure
	@cmake --build --preset default

# The program and its printing module alone, without the tests and benchmarks: what make run
# starts, and a build for a machine without a display.
program: configure
	@cmake --build --preset default --target numora numora_printing

# The checks, the sanitizer run and the fuzzer come first, so that the last lines are the full
# test summary: every test that did not pass with its reason, then the counts.
test: build lint test-sanitize fuzz
	@status=0; ctest --preset default --output-junit Testing/junit.xml || status=$$?; \
	    scripts/test-summary $(BUILD_DIR)/Testing/junit.xml ctest || true; exit $$status

# Every C++ file clang-format clean, and an optimised build as free of warnings as the others.
lint: deps
	@scripts/check-format
	@cmake --preset release > /dev/null
	@cmake --build --preset release

test-sanitize: deps
	@cmake --preset sanitize > /dev/null
	@cmake --build --preset sanitize --target core_tests tst_game_soak
	@ctest --preset sanitize -L 'core|soak'

fuzz: deps
	@scripts/run-fuzz 1000000

# Without a display Qt would only abort: say what is needed before installing or building anything,
# and stop there without a make error, since nothing failed.
run:
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "Numora is a desktop program and needs a graphical session, but this one has none" \
	         "(DISPLAY and WAYLAND_DISPLAY are unset), so it was not built or started."; \
	    echo "To start it in a virtual X server instead (nothing appears on a screen): xvfb-run -a make run"; \
	    echo "To build it without starting it: make program (then build/numora starts it)"; \
	else \
	    $(MAKE) --no-print-directory program && env -u QT_QPA_PLATFORM $(BUILD_DIR)/numora; \
	fi

bench: build
	@bench/run-all $(BUILD_DIR)

screenshot screenshots: build
	@scripts/screenshot $(BUILD_DIR)/numora

# The handwritten-digit model, trained again from Debian's opencv-doc digits (scripts/train-digits).
train-digits: configure
	@scripts/train-digits $(BUILD_DIR)

package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# Windows: a cross build with mingw-w64 and Qt for Windows (NUMORA_QT_WINDOWS: a prefix or a
# .tar.xz of one), its zip and installer, and its tests under Wine.
WINDOWS_BUILD_DIR := build-windows

windows:
	@scripts/install-deps --windows
	@scripts/windows/build $(WINDOWS_BUILD_DIR)

test-windows: windows
	@scripts/windows/test $(WINDOWS_BUILD_DIR)

bench-windows: windows
	@bench/startup/run-windows $(WINDOWS_BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR) build-release build-sanitize build-fuzz $(WINDOWS_BUILD_DIR)
