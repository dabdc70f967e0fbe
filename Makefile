# The two commands of the README, plus the benchmarks. Each one installs what it needs first.
.PHONY: play test bench deps build-debug build-release clean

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

clean:
	rm -rf build
