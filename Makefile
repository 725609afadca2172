# Set-up, build, test and run. Every target installs what is missing first.

BUILD_DIR := build
CTEST := ctest --test-dir $(BUILD_DIR) --output-on-failure

.PHONY: all deps configure build test run bench screenshot clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset default > /dev/null

build: configure
	@cmake --build --preset default

test: build
	@QT_QPA_PLATFORM=offscreen $(CTEST)

run: build
	@$(BUILD_DIR)/app/numora

bench: build
	@bench/run-all $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR) build-sanitize build-fuzz
