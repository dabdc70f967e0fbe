// Cost of a frame for N routines: while they all wait on game time (should not grow with N),
// and when every one of them resumes each frame.
#include <benchmark/benchmark.h>

#include "engine/core/World.hpp"
#include "engine/routine/RoutineScheduler.hpp"

namespace {

// Holds the routines; takes no part in updates, so a frame measures the routines alone.
class RoutineHolder : public spn::Component {
public:
    bool WantsUpdates() const override { return false; }
};

spn::Routine WaitLong() { co_await spn::WaitForSeconds(1e9f); }

spn::Routine WaitEveryFrame(int64_t* resumes) {
    for (;;) {
        co_await spn::WaitForSeconds(0.01f);
        ++*resumes;
    }
}

spn::Routine NextFrameLoop(int64_t* resumes) {
    for (;;) {
        co_await spn::NextFrame();
        ++*resumes;
    }
}

void BM_FrameWhileWaiting(benchmark::State& state) {
    spn::World world;
    auto& holder = world.CreateObject("holder").AddComponent<RoutineHolder>();
    for (int64_t i = 0; i < state.range(0); ++i) holder.StartRoutine(WaitLong());
    world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
    state.counters["routines"] = static_cast<double>(world.Get<spn::RoutineScheduler>().RoutineCount());
}
BENCHMARK(BM_FrameWhileWaiting)->Arg(10)->Arg(1000)->Arg(100000);

// Each routine waits 0.01 s of game time in a loop; a 0.02 s frame resumes all of them.
void BM_FrameAllResumingFromSeconds(benchmark::State& state) {
    spn::World world;
    auto& holder = world.CreateObject("holder").AddComponent<RoutineHolder>();
    int64_t resumes = 0;
    for (int64_t i = 0; i < state.range(0); ++i) holder.StartRoutine(WaitEveryFrame(&resumes));
    world.Step(0.02f);
    resumes = 0;
    for (auto _ : state) world.Step(0.02f);
    if (resumes != state.range(0) * static_cast<int64_t>(state.iterations())) state.SkipWithError("not all resumed");
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_FrameAllResumingFromSeconds)->Arg(10)->Arg(1000)->Arg(100000);

void BM_FrameAllResumingFromNextFrame(benchmark::State& state) {
    spn::World world;
    auto& holder = world.CreateObject("holder").AddComponent<RoutineHolder>();
    int64_t resumes = 0;
    for (int64_t i = 0; i < state.range(0); ++i) holder.StartRoutine(NextFrameLoop(&resumes));
    world.Step(0.02f);
    resumes = 0;
    for (auto _ : state) world.Step(0.02f);
    if (resumes != state.range(0) * static_cast<int64_t>(state.iterations())) state.SkipWithError("not all resumed");
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_FrameAllResumingFromNextFrame)->Arg(10)->Arg(1000)->Arg(100000);

// Starting N routines up to their first wait, then ending them with their component's object.
void BM_StartAndStopAll(benchmark::State& state) {
    spn::World world;
    auto& holder = world.CreateObject("holder").AddComponent<RoutineHolder>();
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) holder.StartRoutine(WaitLong());
        holder.StopAllRoutines();
    }
    state.SetItemsProcessed(state.range(0) * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StartAndStopAll)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
