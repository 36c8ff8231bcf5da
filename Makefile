# Front door of the project. `make test` is what CI runs.
MAKEFLAGS  += --no-print-directory
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# WERROR=ON turns every warning into an error, in all three builds (CI does).
WERROR     ?= OFF
WARNINGS   := -DFLIGHTSIM_WERROR=$(WERROR)

.PHONY: all deps test-deps configure build test test-asan test-tsan tidy run bench fuzz assets clean

all: build

# What building and running the game needs; test-deps adds what the tests need.
deps:
	@bash scripts/install-deps

test-deps:
	@bash scripts/install-deps --test

configure:
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(WARNINGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Everything: the normal build and its tests, then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then what runs on several
# threads under ThreadSanitizer.
test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan

test-asan:
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFLIGHTSIM_SANITIZE=ON $(WARNINGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L "unit|startup"

# The band pool, frames drawn in bands and the sound's queue between two
# threads, under ThreadSanitizer: only the test programs that hold them are
# built, optimised, as the threads run in the game.
test-tsan:
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFLIGHTSIM_TSAN=ON $(WARNINGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target flightsim_render_tests flightsim_sound_tests
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L tsan

# clang-tidy with .clang-tidy over the project's own sources (slow; not part of make test).
tidy: configure
	run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) '/(bench|flight|game|hud|render|script|sound|tools|world|tests)/.*\.cpp$$'

# Only the game and its images: no tests, benchmark or generator.
run: deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target flightsim
	./$(BUILD)/flightsim

bench: deps build
	./$(BUILD)/flightsim-bench

# Fuzzes the flight-script parser, then the scores table's reader (clang's
# libFuzzer), for FUZZ_SECONDS each; the corpora grow in
# $(BUILD)/tests/fuzz-corpus and fuzz-corpus-scores, findings land there as crash-*.
FUZZ_SECONDS ?= 600
fuzz: test-deps configure
	@cmake --build $(BUILD) --target flight_script_fuzz scores_table_fuzz
	bash tests/fuzz/run_fuzz.sh $(BUILD)/tests/flight_script_fuzz examples $(BUILD)/tests/fuzz-corpus \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10
	bash tests/fuzz/run_fuzz.sh $(BUILD)/tests/scores_table_fuzz tests/fuzz/scores-seeds $(BUILD)/tests/fuzz-corpus-scores \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10

# Redraws the seven images from their generator into assets/, and the icon into data/.
assets: build
	./$(BUILD)/flightsim-gen-assets assets
	./$(BUILD)/flightsim-gen-assets --icon data/flightsim.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
