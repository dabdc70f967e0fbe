// Physics steps and ray casts in a workshop-sized scene: a floor, a few hundred static
// colliders (shelves, walls, machines), thirty loose bodies, trigger zones and a walking player.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace {

constexpr int kLooseBodies = 30;
constexpr int kZones = 10;

// Small, repeatable randomness for placing things.
struct Lcg {
    uint32_t state = 12345;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct Workshop {
    spn::World world;
    spn::PhysicsWorld& physics = world.Get<spn::PhysicsWorld>();
    std::vector<spn::Rigidbody*> loose;
    spn::Rigidbody* player = nullptr;
    Lcg rng;

    // `colliders` in all: the floor, the loose bodies, the zones, the player, and static boxes.
    explicit Workshop(int colliders) {
        auto& floor = world.CreateObject("Floor");
        floor.transform().SetPosition(glm::vec3(0, -0.5f, 0));
        floor.AddComponent<spn::BoxCollider>().size = glm::vec3(60, 1, 60);
        const int statics = std::max(0, colliders - kLooseBodies - kZones - 2);
        for (int i = 0; i < statics; ++i) {
            auto& go = world.CreateObject("Static" + std::to_string(i));
            go.transform().SetPosition(glm::vec3(rng.Range(-28, 28), rng.Range(0.2f, 3.0f), rng.Range(-28, 28)));
            go.SetLayer(i % 4);
            go.AddComponent<spn::BoxCollider>().size = glm::vec3(rng.Range(0.3f, 2), rng.Range(0.3f, 2), rng.Range(0.3f, 2));
        }
        for (int i = 0; i < kZones; ++i) {
            auto& go = world.CreateObject("Zone" + std::to_string(i));
            go.transform().SetPosition(glm::vec3(rng.Range(-10, 10), 1, rng.Range(-10, 10)));
            auto& zone = go.AddComponent<spn::BoxCollider>();
            zone.size = glm::vec3(2, 2, 2);
            zone.isTrigger = true;
        }
        for (int i = 0; i < kLooseBodies; ++i) {
            auto& go = world.CreateObject("Loose" + std::to_string(i));
            go.transform().SetPosition(glm::vec3(rng.Range(-8, 8), rng.Range(1, 4), rng.Range(-8, 8)));
            if (i % 2 == 0) go.AddComponent<spn::BoxCollider>().size = glm::vec3(0.5f);
            else go.AddComponent<spn::SphereCollider>().radius = 0.25f;
            loose.push_back(&go.AddComponent<spn::Rigidbody>());
        }
        auto& rig = world.CreateObject("Player");
        rig.tag = "Player";
        rig.transform().SetPosition(glm::vec3(0, 0.1f, 0));
        auto& capsule = rig.AddComponent<spn::CapsuleCollider>();
        capsule.center = glm::vec3(0, 0.9f, 0);
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        player = &rig.AddComponent<spn::Rigidbody>();
        player->constraints = spn::RigidbodyConstraints::FreezeRotation;
        for (int i = 0; i < 250; ++i) world.Step(0.02f);  // let everything settle (and sleep)
    }

    // The player walks a circle, as root motion would drive it.
    void Walk(int frame) {
        const float a = static_cast<float>(frame) * 0.01f;
        player->SetVelocity(glm::vec3(std::cos(a) * 2.0f, player->velocity().y, std::sin(a) * 2.0f));
    }
};

// A frame of 0.02 s (one fixed step) with only the player moving: the usual case.
void BM_PhysicsStepQuiet(benchmark::State& state) {
    Workshop w(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        w.Walk(frame++);
        w.world.Step(0.02f);
    }
    state.SetLabel(std::to_string(w.physics.colliderCount()) + " colliders");
}
BENCHMARK(BM_PhysicsStepQuiet)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with every loose body shoved about each step, so all of them collide and nothing sleeps.
void BM_PhysicsStepBusy(benchmark::State& state) {
    Workshop w(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        w.Walk(frame);
        for (size_t i = 0; i < w.loose.size(); ++i) {
            const float a = static_cast<float>(frame + static_cast<int>(i) * 7) * 0.05f;
            w.loose[i]->AddForce(glm::vec3(std::cos(a), 0.2f, std::sin(a)) * 20.0f, spn::ForceMode::Acceleration);
        }
        ++frame;
        w.world.Step(0.02f);
    }
    state.SetLabel(std::to_string(w.physics.colliderCount()) + " colliders");
}
BENCHMARK(BM_PhysicsStepBusy)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Rays of 20 m from points around the room in every direction, on every layer but one.
void BM_Raycast(benchmark::State& state) {
    Workshop w(static_cast<int>(state.range(0)));
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 1024; ++i)
        rays.emplace_back(glm::vec3(w.rng.Range(-25, 25), w.rng.Range(0.5f, 3), w.rng.Range(-25, 25)),
                          glm::vec3(w.rng.Range(-1, 1), w.rng.Range(-1, 1), w.rng.Range(-1, 1)));
    size_t i = 0, hits = 0;
    spn::RaycastHit hit;
    for (auto _ : state) {
        const auto& [origin, direction] = rays[i++ & 1023];
        hits += w.physics.Raycast(origin, direction, hit, 20.0f, ~(1u << 3));
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(300)->Arg(1000);

// The ground check of a walking character: 0.3 m straight down from just above the feet.
void BM_RaycastGround(benchmark::State& state) {
    Workshop w(static_cast<int>(state.range(0)));
    spn::RaycastHit hit;
    const glm::vec3 feet = w.player->position();
    size_t hits = 0;
    for (auto _ : state) hits += w.physics.Raycast(feet + glm::vec3(0, 0.2f, 0), glm::vec3(0, -1, 0), hit, 0.3f, 1u);
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastGround)->Arg(300);

// Every collider along a ray across the whole room.
void BM_RaycastAll(benchmark::State& state) {
    Workshop w(static_cast<int>(state.range(0)));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const float z = static_cast<float>(i++ % 50) - 25.0f;
        hits += w.physics.RaycastAll(glm::vec3(-30, 1, z), glm::vec3(1, 0, 0), 60.0f).size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["hits per ray"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Arg(300);

}  // namespace
