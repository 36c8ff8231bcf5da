# Front door of the project. `make test` is what CI runs.
MAKEFLAGS  += --no-print-directory
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps test-deps configure build test test-asan run bench fuzz assets clean

all: build

# What building and running the game needs; test-deps adds what the tests need.
deps:
	@bash scripts/install-deps

test-deps:
	@bash scripts/install-deps --test

configure:
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Everything: the normal build and its tests, then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

test-asan:
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFLIGHTSIM_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L "unit|startup"

# Only the game and its images: no tests, benchmark or generator.
run: deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target flightsim
	./$(BUILD)/flightsim

bench: deps build
	./$(BUILD)/flightsim-bench

# Fuzzes the flight-script parser (clang's libFuzzer) for FUZZ_SECONDS; the
# corpus grows in $(BUILD)/tests/fuzz-corpus, findings land there as crash-*.
FUZZ_SECONDS ?= 600
fuzz: test-deps configure
	@cmake --build $(BUILD) --target flight_script_fuzz
	bash tests/fuzz/run_fuzz.sh $(BUILD)/tests/flight_script_fuzz examples $(BUILD)/tests/fuzz-corpus \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10

# Redraws the seven images from their generator into assets/, and the icon into data/.
assets: build
	./$(BUILD)/flightsim-gen-assets assets
	./$(BUILD)/flightsim-gen-assets --icon data/flightsim.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
