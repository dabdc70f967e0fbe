#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"

namespace spn {
namespace {

using math::test::VecNear;

TEST(PhysicsScene, ASceneFileSetsUpBodiesCollidersAndTriggers) {
    std::vector<std::string> journal;
    World world;
    world.Get<AssetCache>().SetRoot(test::Fixture(""));
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(test::Fixture("physics/workshop.json")));
    GameObject* player = world.Find("Player");
    GameObject* zone = world.Find("Zone");
    ASSERT_TRUE(player && zone);
    auto* body = player->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_FLOAT_EQ(body->mass, 60.0f);
    zone->AddComponent<test::TriggerProbe>(journal, "zone");

    test::RunFor(world, 2.0f);
    EXPECT_NEAR(player->transform().Position().y, 0.0f, 0.02f);  // feet on the plane of triangles
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    RaycastHit hit;
    // The ground rays of a walking character: from just above the feet, down, ground layer only.
    const glm::vec3 feet = player->transform().Position();
    ASSERT_TRUE(physics.Raycast(feet + glm::vec3(0, 0.2f, 0), glm::vec3(0, -1, 0), hit, 0.3f, LayerMask::Of({9})));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_TRUE(VecNear(hit.normal, glm::vec3(0, 1, 0), 1e-4f));
    EXPECT_FALSE(physics.Raycast(feet + glm::vec3(0, 0.2f, 0), glm::vec3(0, -1, 0), 0.3f, LayerMask::Of({10})));
    // The obstacle ray ahead sees the wall on its layer.
    ASSERT_TRUE(physics.Raycast(feet + glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), hit, 5.0f, LayerMask::Of({10})));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    EXPECT_NEAR(hit.distance, 3.75f, 1e-3f);

    // Walk into the zone.
    for (int i = 0; i < 60 && journal.empty(); ++i) {
        body->SetVelocity(glm::vec3(2, body->velocity().y, 0));
        world.Step(0.02f);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"zone enter Player"}));

    // The lift carries its step: rays find the step where the lift has gone.
    auto* lift = world.Find("Lift")->GetComponent<Rigidbody>();
    for (int i = 0; i < 25; ++i) {
        lift->MovePosition(lift->position() + glm::vec3(0, 0, 0.04f));
        world.Step(0.02f);
    }
    ASSERT_TRUE(physics.Raycast(glm::vec3(-3, 2, 1), glm::vec3(0, -1, 0), hit, 5.0f, ~LayerMask::Of({9}).bits));
    EXPECT_EQ(hit.collider->gameObject().name, "Step");
    EXPECT_EQ(hit.rigidbody(), lift);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // Set by code, the lift takes its step along too.
    lift->transform().SetPosition(glm::vec3(-6, 1, 0));
    world.Step(0.02f);
    ASSERT_TRUE(physics.Raycast(glm::vec3(-6, 3, 0), glm::vec3(0, -1, 0), hit, 5.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "Step");
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace spn
