// The world's per-frame dispatch (FixedUpdate, Update, LateUpdate) over N components, against
// a plain loop of the same virtual calls and against one callback list holding N ticks; and
// the same frame with every engine and package system in the schedule, as the game has them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/animation/AnimatorSystem.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/callbacks/CallbackList.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/routine/RoutineScheduler.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/timeline/TimelineSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "packages/ik/IKSystem.hpp"
#include "packages/tween/TweenSystem.hpp"
#include "packages/vcam/CameraBrainSystem.hpp"

namespace {

class Counter : public spn::Component {
public:
    void FixedUpdate() override { ++fixedTicks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++lateTicks; }
    void TickUpdate() { ++ticks; }
    int64_t fixedTicks = 0, ticks = 0, lateTicks = 0;
};

std::vector<Counter*> Populate(spn::World& world, int64_t n) {
    std::vector<Counter*> counters;
    counters.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) counters.push_back(&world.CreateObject("c").AddComponent<Counter>());
    world.Step(0.02f);  // starts them
    return counters;
}

// A 0.02 s frame runs one fixed step, so each component gets its three calls.
void BM_WorldFrame(benchmark::State& state) {
    spn::World world;
    auto counters = Populate(world, state.range(0));
    for (auto _ : state) world.Step(0.02f);
    benchmark::DoNotOptimize(counters.front()->ticks);
    state.SetItemsProcessed(state.range(0) * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_WorldFrame)->Arg(10)->Arg(1000)->Arg(100000);

// The systems have nothing to do here: what is measured is the frame's walk through them.
void BM_WorldFrameAllSystems(benchmark::State& state) {
    spn::World world;
    world.Get<spn::AssetCache>().SetRoot(SPN_ASSET_DIR);
    world.Get<spn::AdNetworks>();
    world.Get<spn::EventSystem>();
    world.Get<spn::PhysicsWorld>();
    world.Get<spn::RoutineScheduler>();
    world.Get<spn::TimelineSystem>();
    world.Get<spn::AudioSystem>();
    world.Get<spn::AnimatorSystem>();
    world.Get<spn::TweenSystem>();
    world.Get<spn::IKSystem>();
    world.Get<spn::CameraBrainSystem>();
    world.Get<spn::SceneManager>();
    auto counters = Populate(world, state.range(0));
    for (auto _ : state) world.Step(0.02f);
    benchmark::DoNotOptimize(counters.front()->ticks);
    state.SetItemsProcessed(state.range(0) * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_WorldFrameAllSystems)->Arg(10)->Arg(1000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    spn::World world;
    auto counters = Populate(world, state.range(0));
    std::vector<spn::Component*> components(counters.begin(), counters.end());
    for (auto _ : state) {
        for (spn::Component* c : components) c->FixedUpdate();
        for (spn::Component* c : components) c->Update();
        for (spn::Component* c : components) c->LateUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.range(0) * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10)->Arg(1000)->Arg(100000);

// The game manager's pattern: one list of N member ticks, invoked once a frame.
void BM_CallbackListInvoke(benchmark::State& state) {
    spn::World world;
    auto counters = Populate(world, state.range(0));
    std::vector<spn::Callback<>> entries;
    for (Counter* c : counters) entries.emplace_back(c, &Counter::TickUpdate);
    const spn::CallbackList<> ticks(std::move(entries));
    for (auto _ : state) {
        ticks.Invoke();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.range(0) * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CallbackListInvoke)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
