# Front door of the project. `make test` is what CI runs.
MAKEFLAGS  += --no-print-directory
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
DEB_BUILD  ?= build-deb
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# WERROR=ON turns every warning into an error, in all three builds (CI does).
WERROR     ?= OFF
WARNINGS   := -DFLIGHTSIM_WERROR=$(WERROR)

.PHONY: all deps test-deps configure build test test-asan test-tsan package test-package tidy run bench fuzz assets clean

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
# threads under ThreadSanitizer, then the Debian package built and checked.
test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory test-package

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

# The Debian package, $(DEB_BUILD)/flightsim_VERSION_ARCH.deb: its own build
# for /usr with Debian's compiler flags and the games layout, only the
# programs and what they install (docs/packaging.md).
# MAINTAINER="Name <address>" names whoever builds it for others.
MAINTAINER ?=
DEB_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DFLIGHTSIM_DEBIAN_PACKAGE=ON \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $(if $(MAINTAINER),-DFLIGHTSIM_PACKAGE_MAINTAINER="$(MAINTAINER)")
package: deps
	@cmake -S . -B $(DEB_BUILD) $(DEB_FLAGS) $(WARNINGS) \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS) --target flightsim flightsim-replay flightsim_man_pages flightsim_package_changelog
	@rm -f $(DEB_BUILD)/flightsim_*.deb
	@cd $(DEB_BUILD) && cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }
	@ls $(DEB_BUILD)/flightsim_*.deb

# The package checked: its desktop entry, AppStream data and lintian, then
# (as root, with apt) installed for real, run from another folder and in a
# window under Xvfb, and removed. Skipped, with a word why, without the tools.
PACKAGE_TOOLS := desktop-file-validate appstreamcli lintian dpkg-shlibdeps
test-package:
	@missing=""; for tool in $(PACKAGE_TOOLS); do command -v $$tool >/dev/null || missing="$$missing $$tool"; done; \
	if [ -n "$$missing" ]; then echo "test-package: SKIPPED: missing$$missing (scripts/install-deps --test installs them)"; \
	else $(MAKE) --no-print-directory package && bash tests/package/package_test.sh $(DEB_BUILD) .; fi

# clang-tidy with .clang-tidy over the project's own sources (slow; not part of make test).
tidy: configure
	run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) '/(bench|flight|game|hud|render|script|sound|tools|world|tests)/.*\.cpp$$'

# Only the game and its images: no tests, benchmark or generator.
run: deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target flightsim
	./$(BUILD)/flightsim

bench: deps build
	./$(BUILD)/flightsim-bench

# Fuzzes the flight-script parser, the scores table's reader and the settings
# file's reader (clang's libFuzzer), for FUZZ_SECONDS each; the corpora grow in
# $(BUILD)/tests/fuzz-corpus, fuzz-corpus-scores and fuzz-corpus-settings,
# findings land there as crash-*.
FUZZ_SECONDS ?= 600
fuzz: test-deps configure
	@cmake --build $(BUILD) --target flight_script_fuzz scores_table_fuzz settings_fuzz
	bash tests/fuzz/run_fuzz.sh $(BUILD)/tests/flight_script_fuzz examples $(BUILD)/tests/fuzz-corpus \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10
	bash tests/fuzz/run_fuzz.sh $(BUILD)/tests/scores_table_fuzz tests/fuzz/scores-seeds $(BUILD)/tests/fuzz-corpus-scores \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10
	bash tests/fuzz/run_fuzz.sh $(BUILD)/tests/settings_fuzz tests/fuzz/settings-seeds $(BUILD)/tests/fuzz-corpus-settings \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10

# Redraws the seven images from their generator into assets/, and the icon into data/.
assets: build
	./$(BUILD)/flightsim-gen-assets assets
	./$(BUILD)/flightsim-gen-assets --icon data/flightsim.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(DEB_BUILD)
