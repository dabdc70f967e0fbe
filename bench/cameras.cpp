// Finding the main camera (what pointer rays and scripts do every frame) in a world of N
// objects, against the walk over the whole tree that it used to be.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Paired.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"

namespace {

void BM_MainCamera(benchmark::State& state) {
    spn::World world;
    for (int64_t i = 0; i < state.range(0); ++i) world.CreateObject("part");
    spn::GameObject& eye = world.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<spn::Camera>();
    // Enough of each per round to time well: the walk grows with N, the lookup should not.
    const int64_t lookups = 1000, walks = std::max<int64_t>(1, 1000000 / state.range(0));
    bench::RunPaired(
        state, {"main_ns", static_cast<double>(lookups)},
        [&] {
            for (int64_t i = 0; i < lookups; ++i) benchmark::DoNotOptimize(spn::Camera::Main(world));
        },
        {"tree_walk_ns", static_cast<double>(walks)},
        [&] {
            for (int64_t i = 0; i < walks; ++i) benchmark::DoNotOptimize(world.FindFirst<spn::Camera>());
        });
}
// The time counted is the lookups', a small part of each round: a fixed count of rounds keeps the run short.
BENCHMARK(BM_MainCamera)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);

}  // namespace
