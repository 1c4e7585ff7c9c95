# `make run` and `make test` are all the set-up K needs on a Debian machine.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

# The build folders have everything on, so that `make test` builds and runs every test, and
# warnings stop the build. A plain `cmake -S . -B DIR` builds the game alone.
CHECKED   = -DK_TESTS=ON -DK_PACKAGING_CHECKS=ON -DK_WERROR=ON
# The quick tiers, for the edit-compile-test loop.
QUICK     = -L 'unit|window|levels' -LE slow
# The project's own C++ sources, new ones too, for clang-format.
SOURCES   = $(wildcard $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h'))

.PHONY: all deps build build-asan run check test test-asan moves-fresh-seed fuzz fuzz-long package \
	format format-check clean

all: build

deps:
	@bash scripts/install-deps

# Each folder is configured again when this file changes, so that its options reach a folder
# made before; the stamp says when it was (touching CMakeCache.txt would make cmake run again).
$(BUILD)/configured: Makefile | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CHECKED) -DK_BENCHMARKS=ON
	@touch $@

build: deps $(BUILD)/configured
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD_ASAN)/configured: Makefile | deps
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DK_SANITIZE=ON $(CHECKED)
	@touch $@

build-asan: deps $(BUILD_ASAN)/configured
	cmake --build $(BUILD_ASAN) -j $(JOBS)

# The game alone, started in data/ where its files are.
run: deps $(BUILD)/configured
	cmake --build $(BUILD) -j $(JOBS) --target k
	cd data && ../$(BUILD)/app/k

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(QUICK)

# Every test in both builds (leaks count as failures in the sanitizer's), then the fuzzer.
test: format-check build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz FUZZ_SECONDS=60

test-asan: build-asan
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)

# test_moves' random sequences use a fixed seed, so that every run of `make test` is the same;
# this runs them with a new one and prints it, so that a failure can be replayed with
# K_MOVES_SEED.
moves-fresh-seed: build
	@seed=$$(od -An -N4 -tu4 /dev/urandom | tr -d ' '); \
	echo "random slides with K_MOVES_SEED=$$seed"; \
	K_MOVES_SEED=$$seed QT_QPA_PLATFORM=offscreen $(BUILD)/tests/test_moves randomActsDuringSlides

$(BUILD_FUZZ)/configured: Makefile | deps
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DK_FUZZ=ON -DK_WERROR=ON
	@touch $@

# The level reader under libFuzzer for FUZZ_SECONDS each way, starting from fuzz/corpus: alone
# and in memory (fuzz_reader, against the format's rules), then in the whole board (fuzz_level).
# The inputs they find stay in $(BUILD_FUZZ)/corpus-reader and corpus, and a failing one is saved
# in $(BUILD_FUZZ).
FUZZ_READER = $(BUILD_FUZZ)/fuzz/fuzz_reader $(abspath $(BUILD_FUZZ))/corpus-reader \
	$(abspath fuzz/corpus) -artifact_prefix=$(abspath $(BUILD_FUZZ))/reader- -print_final_stats=1

fuzz: deps $(BUILD_FUZZ)/configured
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_reader fuzz_level
	mkdir -p $(BUILD_FUZZ)/corpus $(BUILD_FUZZ)/corpus-reader
	$(FUZZ_READER) -max_total_time=$(FUZZ_SECONDS)
	$(BUILD_FUZZ)/fuzz/fuzz_level $(abspath $(BUILD_FUZZ))/corpus $(abspath fuzz/corpus) \
		-max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(abspath $(BUILD_FUZZ))/ \
		-print_final_stats=1

# A campaign of the fast fuzzer alone, an hour unless FUZZ_SECONDS says otherwise; not part of
# `make test`. ASan keeps no allocation stacks here: unwound through libFuzzer's own frames they
# come out different every time, and its store of them grew by 14 MB every million inputs, to
# its 2 GB limit within the hour. A failing input is replayed with them by running it alone.
fuzz-long: FUZZ_SECONDS = 3600
fuzz-long: deps $(BUILD_FUZZ)/configured
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_reader
	mkdir -p $(BUILD_FUZZ)/corpus-reader
	ASAN_OPTIONS=malloc_context_size=0:$$ASAN_OPTIONS $(FUZZ_READER) -max_total_time=$(FUZZ_SECONDS)

format: deps
	clang-format -i $(SOURCES)

format-check: deps
	@echo "clang-format --dry-run -Werror (the C++ sources)"
	@clang-format --dry-run -Werror $(SOURCES)

# A .deb of the game in build/, made by CPack.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
