/*
 * Casts rays into small worlds and checks which collider is hit, where, and on whose behalf. Row
 * supplies three boxes in a line for the tests of masks, reach and order; the others build their
 * own worlds for triggers, moved colliders, rays that start inside a shape, bodies with parts, and
 * triangle meshes. A hit names both the collider struck and the body it belongs to, if there is
 * one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"

namespace spn {
namespace {

using math::test::VecNear;
using test::AddBox;
using test::RunFor;

// Three 1 m boxes in a row along +z, on layers 0, 8 and 9, faces at z = 1.5, 3.5, 5.5.
struct Row {
    World world;
    // Initialised from world, so it must stay declared after it.
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    Row() {
        AddBox(world, "Near", glm::vec3(0, 0, 2), glm::vec3(1), 0);
        AddBox(world, "Middle", glm::vec3(0, 0, 4), glm::vec3(1), 8);
        AddBox(world, "Far", glm::vec3(0, 0, 6), glm::vec3(1), 9);
        world.Step(0.02f);
    }
};

TEST(Raycast, PicksTheNearestColliderOnAnAllowedLayerWithinReach) {
    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    // A mask has one bit per layer: ~1u drops layer 0 and with it Near, so Middle is the nearest
    // left. The reaches of 1.4 and 1.6 sit on either side of Near's face at 1.5, and layer 8 with
    // a reach of 3 stops short of Middle's face at 3.5.
    const Case cases[] = {
        {kAllLayers, math::Infinity, "Near", 1.5f},
        {~1u, math::Infinity, "Middle", 3.5f},
        {LayerMask::Of({9}), math::Infinity, "Far", 5.5f},
        {LayerMask::Of({0, 9}), math::Infinity, "Near", 1.5f},
        {kAllLayers, 1.4f, nullptr, 0.0f},
        {kAllLayers, 1.6f, "Near", 1.5f},
        {LayerMask::Of({8}), 3.0f, nullptr, 0.0f},
        {0u, math::Infinity, nullptr, 0.0f},
    };
    Row row;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " reach " << c.maxDistance);
        RaycastHit hit;
        // The ray runs off the boxes' centre line, so the hit point must follow the ray and not
        // the middle of the face.
        const bool found = row.physics.Raycast(glm::vec3(0.1f, 0.2f, 0), glm::vec3(0, 0, 1), hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_TRUE(VecNear(hit.point, glm::vec3(0.1f, 0.2f, c.distance), 1e-3f));
        EXPECT_TRUE(VecNear(hit.normal, glm::vec3(0, 0, -1), 1e-3f));
        // The boxes have no body, so the hit has no rigidbody and its transform is the collider's
        // own.
        EXPECT_EQ(hit.rigidbody(), nullptr);
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
    }
}

TEST(Raycast, AllHitsComeNearestFirst) {
    Row row;
    // The direction has length 2, yet distances are in world units: from z = 10 to Far's back face
    // at 6.5 is 3.5, not 1.75.
    const auto hits = row.physics.RaycastAll(glm::vec3(0, 0, 10), glm::vec3(0, 0, -2));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Far");
    EXPECT_EQ(hits[1].collider->gameObject().name, "Middle");
    EXPECT_EQ(hits[2].collider->gameObject().name, "Near");
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
    // A reach of 5 ends at z = 5, past Far but short of Middle's back face at 4.5.
    EXPECT_EQ(row.physics.RaycastAll(glm::vec3(0, 0, 10), glm::vec3(0, 0, -1), 5.0f).size(), 1u);
    // A zero direction gives no hits.
    EXPECT_TRUE(row.physics.RaycastAll(glm::vec3(0, 0, 10), glm::vec3(0)).empty());
}

TEST(Raycast, TriggersAreSeenOnlyWhenAskedFor) {
    World world;
    BoxCollider& zone = AddBox(world, "Zone", glm::vec3(0, 0, 2), glm::vec3(1));
    zone.isTrigger = true;
    AddBox(world, "Wall", glm::vec3(0, 0, 4), glm::vec3(1));
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    RaycastHit hit;
    // No step runs in this test, so the rays must find the boxes and honour isTrigger without one.
    ASSERT_TRUE(physics.Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    ASSERT_TRUE(physics.Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, math::Infinity, kAllLayers, true));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone");
}

TEST(Raycast, ColliderMovedByCodeIsHitAtItsNewPlace) {
    Row row;
    GameObject* near = row.world.Find("Near");
    near->transform().SetPosition(glm::vec3(0, 5, 2));
    row.world.Step(0.02f);
    RaycastHit hit;
    // Near now spans y from 4.5 to 5.5, so a ray along y = 0 passes below it and reaches Middle.
    ASSERT_TRUE(row.physics.Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Middle");
    ASSERT_TRUE(row.physics.Raycast(glm::vec3(0, 5, 0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider.Get(), near->GetComponent<BoxCollider>());
    // Moved and cast again within one frame: SyncTransforms brings it in.
    near->transform().SetPosition(glm::vec3(0, -5, 2));
    row.physics.SyncTransforms();
    EXPECT_TRUE(row.physics.Raycast(glm::vec3(0, -5, 0), glm::vec3(0, 0, 1), hit));
    // Disabled colliders are gone at once.
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(row.physics.Raycast(glm::vec3(0, -5, 0), glm::vec3(0, 0, 1), hit));
}

TEST(Raycast, ARayStartingInsideAColliderPassesOutOfIt) {
    // A ground check starts inside the character's own capsule: it must not find the capsule.
    struct Case {
        const char* name;
        void (*add)(GameObject&);
        // Whether the shape also gets a Rigidbody, so that shapes with and without a body are both
        // covered.
        bool body;
    };
    const Case cases[] = {
        {"box", [](GameObject& go) { go.AddComponent<BoxCollider>().size = glm::vec3(2); }, false},
        {"capsule body", [](GameObject& go) { go.AddComponent<CapsuleCollider>().radius = 0.6f; }, true},
        {"ball body", [](GameObject& go) { go.AddComponent<SphereCollider>().radius = 1.0f; }, true},
        {"cube mesh", [](GameObject& go) { go.AddComponent<MeshCollider>().sharedMesh = MakeCube(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& around = world.CreateObject("Around");
        c.add(around);
        // Without gravity the body stays around the ray's start during the step instead of falling
        // towards Below.
        if (c.body) around.AddComponent<Rigidbody>().useGravity = false;
        AddBox(world, "Ahead", glm::vec3(0, 0, 5), glm::vec3(1));
        AddBox(world, "Below", glm::vec3(0, -5, 0), glm::vec3(1));
        world.Step(0.02f);
        RaycastHit hit;
        // The start is 0.1 above the centre, inside the surrounding shape. Reporting that shape
        // would hide Ahead and Below.
        ASSERT_TRUE(world.Get<PhysicsWorld>().Raycast(glm::vec3(0, 0.1f, 0), glm::vec3(0, 0, 1), hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Ahead");
        ASSERT_TRUE(world.Get<PhysicsWorld>().Raycast(glm::vec3(0, 0.1f, 0), glm::vec3(0, -1, 0), hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Below");
    }
}

TEST(Raycast, APartOfABodyIsHitAsItselfAndNamesTheBody) {
    World world;
    Rigidbody& body = test::AddSphereBody(world, "Body", glm::vec3(0, 0, 5), 0.5f);
    body.useGravity = false;
    // The arm has no Rigidbody of its own, so it counts as part of its parent's body. Its position
    // is in world space, 3 m to the side of the ball.
    BoxCollider& arm = AddBox(world, "Arm", glm::vec3(3, 0, 5), glm::vec3(1), 0, &body.transform());
    world.Step(0.02f);
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(glm::vec3(3, 0, 0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider.Get(), &arm);
    EXPECT_EQ(hit.rigidbody(), &body);
    // With a body present the hit's transform is the body's, although the collider is the arm.
    EXPECT_EQ(hit.transform(), &body.transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(physics.Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Body");
    // The arm's layer counts, not the body's.
    arm.gameObject().SetLayer(8);
    // The mask leaves out only layer 8. The body's object is still on layer 0, so a miss shows
    // that the arm's own layer decides.
    EXPECT_FALSE(physics.Raycast(glm::vec3(3, 0, 0), glm::vec3(0, 0, 1), hit, math::Infinity, ~(1u << 8)));
}

TEST(Raycast, MeshCollidersAreHitOnTheFrontOfTheirTriangles) {
    World world;
    auto quad = std::make_shared<Mesh>();
    quad->name = "quad";
    // A 2 x 2 square in the xz plane facing up (clockwise seen from above).
    quad->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    GameObject& go = world.CreateObject("Ground");
    // Scaling by 2 moves the edges from 1 to 2, so x = 1.5 hits only if the scale is applied, and
    // x = 2.5 is still outside.
    go.transform().SetLocalScale(glm::vec3(2, 1, 2));
    go.AddComponent<MeshCollider>().sharedMesh = quad;
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(glm::vec3(1.5f, 3, -1.5f), glm::vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_TRUE(VecNear(hit.normal, glm::vec3(0, 1, 0)));
    // The two triangles meet along the diagonal x = z. The point (1.5, -1.5) has x greater than z,
    // which puts it in the second one, index 1.
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_FALSE(physics.Raycast(glm::vec3(1.5f, -3, -1.5f), glm::vec3(0, 1, 0), hit));  // the back
    EXPECT_FALSE(physics.Raycast(glm::vec3(2.5f, 3, 0), glm::vec3(0, -1, 0), hit));      // past the scaled edge
}

TEST(Raycast, ABrokenMeshColliderSaysSoOnceAndTakesNoPart) {
    World world;
    LogCapture log;
    GameObject& go = world.CreateObject("Broken");
    auto& collider = go.AddComponent<MeshCollider>();
    auto mesh = std::make_shared<Mesh>();
    mesh->path = "meshes/bad.glb";
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so the 3 in the last place is out of range.
    mesh->indices = {0, 1, 3};
    collider.sharedMesh = mesh;
    // Five steps run with the broken mesh, but the message may appear only once.
    RunFor(world, 0.1f);
    EXPECT_EQ(log.Count("Broken: the mesh collider has a mesh \"meshes/bad.glb\" whose index 2 is 3, past its 3 "
                        "vertices; it takes no part in physics"),
              1u);
    EXPECT_FALSE(world.Get<PhysicsWorld>().Raycast(glm::vec3(0.2f, 1, 0.2f), glm::vec3(0, -1, 0)));
    // Mended, it joins in.
    mesh->indices = {0, 2, 1};
    // The indices are edited in place and the collider still holds the same mesh pointer, so the
    // change has to be announced.
    mesh->MarkChanged();
    world.Step(0.02f);
    EXPECT_TRUE(world.Get<PhysicsWorld>().Raycast(glm::vec3(0.2f, 1, 0.2f), glm::vec3(0, -1, 0)));
    EXPECT_EQ(log.Count("it takes no part in physics"), 1u);
}

}  // namespace
}  // namespace spn
