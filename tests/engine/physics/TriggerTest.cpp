#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"

namespace spn {
namespace {

using Journal = std::vector<std::string>;
using test::RunFor;
using test::TriggerProbe;

// A trigger zone 2 m wide at x = 5, and a tagged ball rolling through it along x without gravity.
struct Crossing {
    Journal journal;  // outlives the world, whose teardown still reports exits
    World world;
    BoxCollider* zone = nullptr;
    Rigidbody* ball = nullptr;

    Crossing() {
        zone = &test::AddBox(world, "Zone", glm::vec3(5, 0, 0), glm::vec3(2, 2, 2));
        zone->isTrigger = true;
        zone->gameObject().AddComponent<TriggerProbe>(journal, "zone");
        ball = &test::AddSphereBody(world, "Ball", glm::vec3(0, 0, 0), 0.5f);
        ball->gameObject().tag = "Player";
        ball->useGravity = false;
        ball->gameObject().AddComponent<TriggerProbe>(journal, "ball");
        ball->SetVelocity(glm::vec3(5, 0, 0));
    }
};

TEST(Trigger, ABodyPassingThroughGivesEnterThenExitToBothSides) {
    Crossing c;
    RunFor(c.world, 0.5f);  // centre at 2.5: the front is short of the zone's face at 4
    EXPECT_TRUE(c.journal.empty());
    RunFor(c.world, 0.3f);  // centre at 4
    EXPECT_EQ(c.journal, (Journal{"zone enter Ball", "ball enter Zone"}));
    EXPECT_NEAR(c.ball->velocity().x, 5.0f, 1e-4f);  // a trigger does not stop it
    c.journal.clear();
    RunFor(c.world, 0.4f);  // centre at 6: still inside
    EXPECT_TRUE(c.journal.empty());
    RunFor(c.world, 0.5f);  // the back has left at 6
    EXPECT_EQ(c.journal, (Journal{"zone exit Ball", "ball exit Zone"}));
}

TEST(Trigger, TurningASideOffEndsTheContactAtOnce) {
    // What happens to the ball inside the zone, and who hears of it.
    struct Case {
        const char* name;
        void (*turnOff)(Crossing&);
        Journal heard;
    };
    const Case cases[] = {
        {"ball deactivated", [](Crossing& c) { c.ball->gameObject().SetActive(false); }, {"zone exit Ball"}},
        {"ball's collider disabled",
         [](Crossing& c) { c.ball->gameObject().GetComponent<SphereCollider>()->SetEnabled(false); },
         {"zone exit Ball", "ball exit Zone"}},
        {"ball destroyed", [](Crossing& c) { c.world.Destroy(c.ball->gameObject()); }, {"zone exit Ball"}},
        {"zone deactivated", [](Crossing& c) { c.zone->gameObject().SetActive(false); }, {"ball exit Zone"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Crossing c;
        RunFor(c.world, 1.0f);
        ASSERT_EQ(c.journal.size(), 2u);
        c.journal.clear();
        k.turnOff(c);
        c.world.Step(0.02f);  // destruction takes effect at the end of the frame
        EXPECT_EQ(c.journal, k.heard);
        c.journal.clear();
        RunFor(c.world, 0.2f);
        EXPECT_TRUE(c.journal.empty());
    }
}

TEST(Trigger, ReactivatedInsideTheZoneEntersAgain) {
    Crossing c;
    RunFor(c.world, 1.0f);
    c.ball->SetVelocity(glm::vec3(0));
    c.ball->gameObject().SetActive(false);
    c.journal.clear();
    c.ball->gameObject().SetActive(true);
    c.world.Step(0.02f);
    EXPECT_EQ(c.journal, (Journal{"zone enter Ball", "ball enter Zone"}));
}

TEST(Trigger, StaticCollidersMovedIntoTheZoneAreReported) {
    // A part dragged into its place by code, with no body at all.
    Journal journal;
    World world;
    BoxCollider& zone = test::AddBox(world, "Slot", glm::vec3(0, 0, 0), glm::vec3(1, 1, 1));
    zone.isTrigger = true;
    zone.gameObject().AddComponent<TriggerProbe>(journal, "slot");
    BoxCollider& part = test::AddBox(world, "Part", glm::vec3(0, 0, 3), glm::vec3(0.5f, 0.5f, 0.5f));
    world.Step(0.02f);
    part.transform().SetPosition(glm::vec3(0, 0, 0.2f));
    world.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"slot enter Part"}));
}

enum class Kind { Box, Sphere, Capsule, Mesh, Body };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Box: return "box";
        case Kind::Sphere: return "sphere";
        case Kind::Capsule: return "capsule";
        case Kind::Mesh: return "mesh";
        case Kind::Body: return "body";
    }
    return "?";
}

// A unit-sized shape of the kind at `x` on the x axis (a body is a ball with a Rigidbody).
Collider& AddShape(World& world, Kind kind, const std::string& name, float x) {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(glm::vec3(x, 0, 0));
    switch (kind) {
        case Kind::Box: return go.AddComponent<BoxCollider>();
        case Kind::Sphere: return go.AddComponent<SphereCollider>();
        case Kind::Capsule: return go.AddComponent<CapsuleCollider>();
        case Kind::Mesh: {
            auto& mesh = go.AddComponent<MeshCollider>();
            mesh.sharedMesh = MakeCube();
            return mesh;
        }
        case Kind::Body: {
            auto& ball = go.AddComponent<SphereCollider>();
            go.AddComponent<Rigidbody>().useGravity = false;
            return ball;
        }
    }
    return go.AddComponent<BoxCollider>();
}

TEST(Trigger, EveryShapeOfTriggerSeesEveryShapeThatOverlapsIt) {
    for (Kind zoneKind : {Kind::Box, Kind::Sphere, Kind::Capsule, Kind::Mesh})
        for (Kind otherKind : {Kind::Box, Kind::Sphere, Kind::Capsule, Kind::Mesh, Kind::Body}) {
            if (zoneKind == Kind::Mesh && otherKind == Kind::Mesh) continue;  // two triangle meshes never meet
            SCOPED_TRACE(std::string(KindName(zoneKind)) + " zone, " + KindName(otherKind));
            Journal journal;
            World world;
            Collider& zone = AddShape(world, zoneKind, "Zone", 0.0f);
            zone.isTrigger = true;
            zone.gameObject().AddComponent<TriggerProbe>(journal, "zone");
            AddShape(world, otherKind, "Near", 0.8f);
            AddShape(world, otherKind, "Apart", -1.2f);
            world.Step(0.02f);
            EXPECT_EQ(journal, (Journal{"zone enter Near"}));
        }
}

TEST(Trigger, PartsOfOneThingAndIgnoredLayersAreNotReported) {
    Journal journal;
    World world;
    world.Get<PhysicsWorld>().IgnoreLayerCollision(8, 9);
    // A body carrying its own trigger around it.
    Rigidbody& body = test::AddSphereBody(world, "Body", glm::vec3(0), 0.5f);
    body.useGravity = false;
    GameObject& aura = world.CreateObject("Aura", &body.transform());
    auto& auraZone = aura.AddComponent<SphereCollider>();
    auraZone.radius = 2.0f;
    auraZone.isTrigger = true;
    aura.AddComponent<TriggerProbe>(journal, "aura");
    // A zone on layer 9 with a ball on layer 8 inside it.
    BoxCollider& zone = test::AddBox(world, "Zone", glm::vec3(10, 0, 0), glm::vec3(2, 2, 2), 9);
    zone.isTrigger = true;
    zone.gameObject().AddComponent<TriggerProbe>(journal, "zone");
    BoxCollider& ball = test::AddBox(world, "Ignored", glm::vec3(10, 0, 0), glm::vec3(0.5f, 0.5f, 0.5f), 8);
    RunFor(world, 0.1f);
    EXPECT_TRUE(journal.empty());
    ball.gameObject().SetLayer(0);
    world.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"zone enter Ignored"}));
}

TEST(Trigger, TriggersDoNotStopBodies) {
    World world;
    BoxCollider& zone = test::AddFloor(world);
    zone.isTrigger = true;
    Rigidbody& ball = test::AddSphereBody(world, "Ball", glm::vec3(0, 1, 0));
    RunFor(world, 1.0f);
    EXPECT_LT(ball.position().y, -2.0f);
}

}  // namespace
}  // namespace spn
