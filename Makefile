# `make run` and `make test` are all the set-up K needs on a Debian machine. This file is a front
# door to CMakePresets.json, where the builds' options are: each target installs what its
# commands need (scripts/install-deps), then configures, builds and tests through the presets.
# The folders are the presets' own.
BUILD        = build
BUILD_ASAN   = build-asan
BUILD_FUZZ   = build-fuzz
BUILD_GAME   = build-game
FUZZ_SECONDS ?= 60
JOBS         ?= $(shell nproc)
# The fuzzers: each is a target of the `fuzz` build preset, built into $(BUILD_FUZZ)/fuzz/ (a
# new one goes into both lists).
FUZZERS      = fuzz_reader fuzz_level
# The project's own C++ sources, new ones too, for clang-format.
SOURCES      = $(wildcard $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h'))

.PHONY: all deps-game deps-test build build-asan build-fuzz run check test test-asan \
	moves-fresh-seed fuzz fuzz-long package format format-check fresh-check clean

all: build

deps-game:
	@scripts/install-deps game
deps-test:
	@scripts/install-deps test

# A folder is configured again when the presets change, so that their options reach a folder
# made before; the stamp says when it was (touching CMakeCache.txt would make cmake run again).
# Only the game's folder installs first; elsewhere a missing package stops the configure, named.
$(BUILD_GAME)/configured: CMakePresets.json | deps-game
	cmake --preset game
	@touch $@
$(BUILD)/configured: CMakePresets.json
	cmake --preset checked
	@touch $@
$(BUILD_ASAN)/configured: CMakePresets.json
	cmake --preset sanitize
	@touch $@
$(BUILD_FUZZ)/configured: CMakePresets.json
	cmake --preset fuzz
	@touch $@

# The game alone, in a folder of its own (no test option is on there, so it needs only Qt and
# a compiler), started in data/ where its files are.
run: deps-game $(BUILD_GAME)/configured
	cmake --build --preset game -j $(JOBS)
	cd data && ../$(BUILD_GAME)/app/k

build: $(BUILD)/configured
	cmake --build --preset checked -j $(JOBS)
build-asan: $(BUILD_ASAN)/configured
	cmake --build --preset sanitize -j $(JOBS)
build-fuzz: $(BUILD_FUZZ)/configured
	cmake --build --preset fuzz -j $(JOBS)

# The quick tiers, for the edit-compile-test loop.
check: build
	ctest --preset quick -j $(JOBS)

# In this order: the formatting; build/ and every test in it; build-asan/ and every test in it
# (leaks count as failures there); last the fuzzers, built in build-fuzz/, FUZZ_SECONDS each.
test: deps-test
	@$(MAKE) --no-print-directory format-check
	@$(MAKE) --no-print-directory build
	ctest --preset checked -j $(JOBS)
	@$(MAKE) --no-print-directory build-asan
	ctest --preset sanitize -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz

test-asan: build-asan
	ctest --preset sanitize -j $(JOBS)

# test_moves' random sequences use a fixed seed, so that every run of `make test` is the same;
# this runs them with a new one and prints it, so that a failure can be replayed with
# K_MOVES_SEED.
moves-fresh-seed: build
	@seed=$$(od -An -N4 -tu4 /dev/urandom | tr -d ' '); \
	echo "random slides with K_MOVES_SEED=$$seed"; \
	K_MOVES_SEED=$$seed QT_QPA_PLATFORM=offscreen $(BUILD)/tests/test_moves randomActsDuringSlides

# Each fuzzer for FUZZ_SECONDS, starting from its seeds (FUZZ_SEEDS_name, or fuzz/corpus): the
# level reader alone and in memory against the format's rules (fuzz_reader), then in the whole
# board (fuzz_level). The inputs each finds stay in $(BUILD_FUZZ)/corpus/NAME, and a failing one
# is saved in $(BUILD_FUZZ) as NAME-crash-...
fuzz: $(addprefix fuzz-run-,$(FUZZERS))

# A campaign of the fast fuzzer alone, an hour unless FUZZ_SECONDS says otherwise; not part of
# `make test`. ASan keeps no allocation stacks here: unwound through libFuzzer's own frames they
# come out different every time, and its store of them grew by 14 MB every million inputs, to
# its 2 GB limit within the hour. A failing input is replayed with them by running it alone.
fuzz-long: FUZZ_SECONDS = 3600
fuzz-long: export ASAN_OPTIONS := malloc_context_size=0:$(ASAN_OPTIONS)
fuzz-long: fuzz-run-fuzz_reader

fuzz-run-%: build-fuzz
	mkdir -p $(BUILD_FUZZ)/corpus/$*
	$(BUILD_FUZZ)/fuzz/$* $(abspath $(BUILD_FUZZ))/corpus/$* $(abspath $(or $(FUZZ_SEEDS_$*),fuzz/corpus)) \
		-max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(abspath $(BUILD_FUZZ))/$*- \
		-print_final_stats=1

format:
	@command -v clang-format >/dev/null || { echo "make format needs clang-format:" \
		"apt-get install clang-format (as root), or scripts/install-deps test" >&2; exit 1; }
	clang-format -i $(SOURCES)

format-check:
	@command -v clang-format >/dev/null || { echo "make format-check needs clang-format:" \
		"apt-get install clang-format (as root), or scripts/install-deps test" >&2; exit 1; }
	@echo "clang-format --dry-run -Werror (the C++ sources)"
	@clang-format --dry-run -Werror $(SOURCES)

# A .deb of the game in build/, made by CPack.
package: build
	cd $(BUILD) && cpack -G DEB

# The README's two commands on a new minimal Debian system (as root; minutes, and the network
# to Debian's package archive): see scripts/fresh-debian-check. Not part of `make test`.
fresh-check:
	scripts/fresh-debian-check

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_GAME)
