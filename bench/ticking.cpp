// The world's frame over N objects that each have one component with an Update (and one that
// takes no part in the frame), against a plain loop of the same virtual calls; how the cost per
// object grows from 10,000 objects to 100,000; and the same frame with every engine and package
// system in the schedule, as the game has them, against the frame without them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Paired.hpp"
#include "engine/animation/AnimatorSystem.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/audio/AudioSystem.hpp"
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

class Spinner : public spn::Component {
public:
    void Update() override { angle += speed; }
    float angle = 0.0f;
    float speed = 1.0f;
};

// Plain data on the same objects, as most components are: it overrides no per-frame hook.
class Label : public spn::Component {
public:
    int number = 0;
};

struct Populated {
    std::unique_ptr<spn::World> world = std::make_unique<spn::World>();
    std::vector<spn::Component*> spinners;
};

Populated Populate(int64_t n) {
    Populated p;
    p.spinners.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        spn::GameObject& object = p.world->CreateObject("part");
        p.spinners.push_back(&object.AddComponent<Spinner>());
        object.AddComponent<Label>().number = static_cast<int>(i);
    }
    p.world->Step(0.02f);  // starts them
    return p;
}

void PlainLoop(const std::vector<spn::Component*>& components) {
    for (spn::Component* c : components) c->Update();
    benchmark::ClobberMemory();
}

// A 0.02 s frame runs one fixed step too: components without a FixedUpdate should cost it nothing.
void BM_FrameOfUpdates(benchmark::State& state) {
    Populated p = Populate(state.range(0));
    const auto n = static_cast<double>(state.range(0));
    bench::RunPaired(
        state, {"frame_ns/obj", n}, [&] { p.world->Step(0.02f); }, {"plain_ns/obj", n}, [&] { PlainLoop(p.spinners); });
}
BENCHMARK(BM_FrameOfUpdates)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same 100,000 updates as one frame of 100,000 objects and as ten frames of 10,000, each
// after an untimed frame of its own world, as a game runs one frame after another: per object
// the large frame should cost about what the small ones do.
void BM_FrameGrowth(benchmark::State& state) {
    Populated small = Populate(10000);
    Populated large = Populate(100000);
    bench::Around warmLarge, warmSmall;
    warmLarge.before = [&] { large.world->Step(0.02f); };
    warmSmall.before = [&] { small.world->Step(0.02f); };
    bench::RunPaired(
        state, {"ns/obj@100k", 100000}, [&] { large.world->Step(0.02f); }, {"ns/obj@10k", 100000},
        [&] {
            for (int i = 0; i < 10; ++i) small.world->Step(0.02f);
        },
        "growth", warmLarge, warmSmall);
}
BENCHMARK(BM_FrameGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The systems have nothing to do here: what is measured is the frame's walk through them.
void BM_FrameAllSystems(benchmark::State& state) {
    Populated with = Populate(state.range(0));
    spn::World& world = *with.world;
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
    Populated without = Populate(state.range(0));
    bench::RunPaired(
        state, {"systems_ns/frame", 1}, [&] { world.Step(0.02f); }, {"bare_ns/frame", 1},
        [&] { without.world->Step(0.02f); });
}
BENCHMARK(BM_FrameAllSystems)->Arg(10)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
