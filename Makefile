# The two commands of the README, plus the benchmarks. Each one installs what it needs first.
.PHONY: play test bench fuzz deps build-debug build-release clean

JOBS ?= $(shell nproc)
PLAY_ARGS ?=

deps:
	./scripts/setup-deps

build-debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

test: build-debug
	ctest --preset debug

play: build-release
	./scripts/play $(PLAY_ARGS)

bench: build-release
	./scripts/bench

# Fuzzes each harness for SECONDS seconds (clang, libFuzzer); new inputs go to build/fuzz/corpus,
# the committed seeds in tests/fuzz/corpus are read, never written.
SECONDS ?= 60
FUZZ_HARNESSES = scene assets script
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_HARNESSES))
	for h in $(FUZZ_HARNESSES); do \
	  mkdir -p build/fuzz/corpus/$$h build/fuzz/crashes/$$h && \
	  build/fuzz/tests/fuzz/fuzz_$$h -max_total_time=$(SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=build/fuzz/crashes/$$h/ build/fuzz/corpus/$$h tests/fuzz/corpus/$$h || exit 1; \
	done

clean:
	rm -rf build
