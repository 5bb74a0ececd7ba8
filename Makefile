# The two commands of the README do all the set-up: `make play` and `make test`.
# Both install what is missing, configure and build. Other targets are for developers.
BUILD_DIR ?= build/release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build play test web debug asan bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game in its window; without a display it says so and the built-in player plays headless.
PLAY_ARGS ?=

play: build
	$(BUILD_DIR)/app/rinkrelay $(if $(ARGS),$(ARGS),$(PLAY_ARGS))

test: build web
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The browser version in build/web (its libraries are built once, into build/web-deps).
web: deps
	@JOBS=$(JOBS) bash scripts/web-build.sh

# Debug and sanitizer builds in their own folders.
debug:
	$(MAKE) test BUILD_DIR=build/debug CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug"

asan:
	$(MAKE) test BUILD_DIR=build/asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DRR_SANITIZE=ON -DRR_BUILD_BENCH=OFF"

bench: build
	$(BUILD_DIR)/bench/rinkrelay_bench $(ARGS)

clean:
	rm -rf build
