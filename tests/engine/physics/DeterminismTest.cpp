#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/math/Rotations.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"

namespace spn {
namespace {

// A pile of boxes, balls and capsules dropped onto a floor and into each other; returns a
// hash of every pose, bit for bit, after a few seconds.
uint64_t RunPile() {
    World world;
    test::AddFloor(world);
    std::vector<Transform*> bodies;
    for (int i = 0; i < 24; ++i) {
        GameObject& go = world.CreateObject("Body" + std::to_string(i));
        go.transform().SetPosition(glm::vec3((i % 4) * 0.7f - 1.0f, 1.0f + i * 0.6f, (i % 3) * 0.5f - 0.5f));
        go.transform().SetRotation(math::Euler(glm::vec3(i * 17.0f, i * 29.0f, i * 7.0f)));
        switch (i % 3) {
            case 0: go.AddComponent<BoxCollider>().size = glm::vec3(0.6f, 0.4f, 0.8f); break;
            case 1: go.AddComponent<SphereCollider>().radius = 0.3f; break;
            case 2: go.AddComponent<CapsuleCollider>().height = 1.2f; break;
        }
        go.AddComponent<Rigidbody>().mass = 1.0f + i * 0.1f;
        bodies.push_back(&go.transform());
    }
    test::RunFor(world, 4.0f);
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&](float f) {
        hash ^= std::bit_cast<uint32_t>(f);
        hash *= 1099511628211ull;
    };
    for (Transform* t : bodies) {
        const glm::vec3 p = t->Position();
        const glm::quat r = t->Rotation();
        for (float f : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) mix(f);
    }
    return hash;
}

TEST(PhysicsDeterminism, TheSameRunTwiceEndsInTheSamePoses) { EXPECT_EQ(RunPile(), RunPile()); }

}  // namespace
}  // namespace spn
