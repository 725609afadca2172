# Set-up, build, test and run. Every target installs what is missing first.

BUILD_DIR := build
export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps configure build test test-sanitize fuzz run bench screenshot screenshots package clean \
	windows test-windows bench-windows

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset default > /dev/null

build: configure
	@cmake --build --preset default

# The sanitizer run and the fuzzer come first, so that the last lines are the full test summary.
test: build test-sanitize fuzz
	@ctest --preset default

test-sanitize: deps
	@cmake --preset sanitize > /dev/null
	@cmake --build --preset sanitize --target core_tests tst_game_soak
	@ctest --preset sanitize -L 'core|soak'

fuzz: deps
	@scripts/run-fuzz 1000000

run: build
	@env -u QT_QPA_PLATFORM $(BUILD_DIR)/numora

bench: build
	@bench/run-all $(BUILD_DIR)

screenshot screenshots: build
	@scripts/screenshot $(BUILD_DIR)/numora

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
	@rm -rf $(BUILD_DIR) build-sanitize build-fuzz $(WINDOWS_BUILD_DIR)
