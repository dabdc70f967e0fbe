/*
 * Drives rigidbodies through a simulated world and compares where they end up with figures worked
 * out from mechanics. A test builds a World, adds colliders and bodies, advances it with Step or
 * RunFor, then reads position, velocity or sleep state back. Direct steps last 0.02 s, and several
 * expected values follow from that length and a gravity of 9.81, so changing either means working
 * those numbers out again. No state passes between tests: a world lives inside one test, or inside
 * one pass of its loop.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotations.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"

namespace spn {
namespace {

using math::test::VecNear;
using test::AddFloor;
using test::RunFor;

// The origin is the capsule's centre, so with height 2 it stands on a floor at y = 0 when the
// origin is at y = 1. The returned reference points at a component the world holds, so it must not
// be used after the world is gone.
Rigidbody& AddCapsuleBody(World& world, const glm::vec3& position) {
    GameObject& go = world.CreateObject("Player");
    go.transform().SetPosition(position);
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    return go.AddComponent<Rigidbody>();
}

TEST(Rigidbody, CapsuleFallsAndComesToRestOnTheFloor) {
    World world;
    AddFloor(world);
    Rigidbody& body = AddCapsuleBody(world, glm::vec3(0, 4, 0));
    body.constraints = RigidbodyConstraints::FreezeRotation;
    // Half a second of free fall covers about 0.5 * 9.81 * 0.25 = 1.23, which puts the origin near
    // 2.77 at a speed of about 4.9. Both limits below leave room for the integrator's error.
    RunFor(world, 0.5f);
    EXPECT_LT(body.transform().Position().y, 3.0f);  // falling
    EXPECT_LT(body.velocity().y, -3.0f);
    // The 3 units down to the floor take about 0.78 s, so most of this run is time to settle.
    RunFor(world, 3.0f);
    EXPECT_NEAR(body.transform().Position().y, 1.0f, 0.02f);  // the capsule's foot on the floor's top
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.01f);
    // Sleep is checked after a further run because a body has to stay at rest for a while before
    // it may sleep.
    RunFor(world, 3.0f);
    EXPECT_TRUE(body.IsSleeping());
}

TEST(Rigidbody, EveryShapeComesToRestWithItsLowestPointOnTheFloor) {
    struct Case {
        const char* name;
        void (*add)(GameObject&);
        // Found from the shape: a box 0.6 high rests at 0.3, and a unit box scaled by 0.5 in y
        // rests at 0.25.
        float restHeight;  // of the object's origin
        glm::vec3 steady{0, 1, 0};  // a local axis that keeps its world direction (a round shape may roll)
    };
    const Case cases[] = {
        {"box", [](GameObject& go) { go.AddComponent<BoxCollider>().size = glm::vec3(1, 0.6f, 1); }, 0.3f},
        {"box with a raised centre",
         [](GameObject& go) {
             auto& box = go.AddComponent<BoxCollider>();
             // Lifts the box by half its height, so its underside passes through the origin and
             // the rest height is 0.
             box.center = glm::vec3(0, 0.5f, 0);
         },
         0.0f},
        {"ball", [](GameObject& go) { go.AddComponent<SphereCollider>().radius = 0.25f; }, 0.25f},
        {"lying capsule",
         [](GameObject& go) {
             auto& capsule = go.AddComponent<CapsuleCollider>();
             // Lying along x, the capsule touches the floor with its side, so the radius alone
             // sets the height. It may roll about x, which is why x is its steady axis.
             capsule.direction = CapsuleDirection::X;
             capsule.radius = 0.3f;
         },
         0.3f, glm::vec3(1, 0, 0)},
        {"convex mesh", [](GameObject& go) { go.AddComponent<MeshCollider>().sharedMesh = MakeCube(); }, 0.5f},
        {"scaled box",
         [](GameObject& go) {
             // The collider keeps its own default size; the object's scale has to reach the shape
             // for the rest height to come out right.
             go.transform().SetLocalScale(glm::vec3(2, 0.5f, 2));
             go.AddComponent<BoxCollider>();
         },
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        AddFloor(world);
        GameObject& go = world.CreateObject("Falling");
        go.transform().SetPosition(glm::vec3(0, 2, 0));
        c.add(go);
        go.AddComponent<Rigidbody>();
        RunFor(world, 3.0f);
        EXPECT_NEAR(go.transform().Position().y, c.restHeight, 0.015f);
        // Height alone would not show a shape that came to rest turned, so its steady axis must
        // stay within one degree of where it began.
        EXPECT_LT(math::Angle(go.transform().TransformDirection(c.steady), c.steady), 1.0f);
    }
}

TEST(Rigidbody, FreezingRotationKeepsATippedCapsuleUpright) {
    // The free run is the control: it shows that the same push really does topple the capsule, so
    // the frozen result is due to the constraint.
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        World world;
        AddFloor(world);
        Rigidbody& body = AddCapsuleBody(world, glm::vec3(0, 1, 0));
        if (frozen) body.constraints = RigidbodyConstraints::FreezeRotation;
        world.Step(0.02f);
        // The push lands on the capsule's top, one unit above its centre, so it gives both
        // sideways speed and a turning moment.
        body.AddForceAtPosition(glm::vec3(3, 0, 0), body.position() + glm::vec3(0, 1, 0), ForceMode::Impulse);
        RunFor(world, 2.0f);
        const float tilt = math::Angle(body.transform().Up(), glm::vec3(0, 1, 0));
        if (frozen) {
            EXPECT_NEAR(tilt, 0.0f, 0.01f);
            EXPECT_GT(body.position().x, 0.5f);  // pushed along all the same
        } else {
            EXPECT_GT(tilt, 45.0f);
        }
    }
}

TEST(Rigidbody, EachForceModeChangesVelocityAsItShould) {
    struct Case {
        ForceMode mode;
        // Force is divided by the mass and spread over the step (10 / 2 * 0.02 = 0.1),
        // Acceleration skips the mass (0.2), Impulse skips the step (5), and VelocityChange skips
        // both (10).
        float linear;   // velocity.x after one step of (10, 0, 0) on 2 kg
        // The inertia is that of a solid ball, 2/5 * 2 * 0.5 * 0.5 = 0.2, and takes the place of
        // the mass in the same four rules.
        float angular;  // angular velocity.y after one step of (0, 1, 0) on a 2 kg ball of radius 0.5 (inertia 0.2)
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f, 1.0f / 0.2f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f, 1.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f, 1.0f / 0.2f},
        {ForceMode::VelocityChange, 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        World world;
        Rigidbody& body = test::AddSphereBody(world, "Ball", glm::vec3(0), 0.5f, 2.0f);
        body.useGravity = false;
        // Damping would take a little off the spin and spoil the comparison with the undamped
        // figures.
        body.angularDrag = 0.0f;
        world.Step(0.02f);
        body.AddForce(glm::vec3(10, 0, 0), c.mode);
        body.AddTorque(glm::vec3(0, 1, 0), c.mode);
        world.Step(0.02f);
        // The tolerance is a thousandth of the expected value, since these run from 0.02 to 10 and
        // one fixed margin would not suit them all.
        EXPECT_NEAR(body.velocity().x, c.linear, c.linear * 1e-3f);
        EXPECT_NEAR(body.angularVelocity().y, c.angular, c.angular * 1e-3f);
        // A force acts over one step only; velocity stays after it.
        world.Step(0.02f);
        EXPECT_NEAR(body.velocity().x, c.linear, c.linear * 1e-3f);
    }
}

TEST(Rigidbody, DragSlowsAndKinematicBodiesIgnoreForces) {
    World world;
    Rigidbody& slowed = test::AddSphereBody(world, "Slowed", glm::vec3(0));
    slowed.useGravity = false;
    slowed.drag = 1.0f;
    Rigidbody& kinematic = test::AddSphereBody(world, "Kinematic", glm::vec3(5, 0, 0));
    kinematic.isKinematic = true;
    world.Step(0.02f);
    slowed.SetVelocity(glm::vec3(1, 0, 0));
    kinematic.AddForce(glm::vec3(100, 0, 0), ForceMode::VelocityChange);
    RunFor(world, 1.0f);
    // Each step divides the speed by 1 + drag * 0.02, and 50 steps make one second: about 0.3715.
    // The continuous law would give 0.3679, which lies outside the tolerance, so the test pins
    // this very formula.
    EXPECT_NEAR(slowed.velocity().x, std::pow(1.0f / 1.02f, 50.0f), 1e-3f);
    EXPECT_TRUE(VecNear(kinematic.position(), glm::vec3(5, 0, 0)));
}

TEST(Rigidbody, FrozenAxesStayPutAndALiftedFreezeTakesTheVelocitySetWithIt) {
    World world;
    AddFloor(world);
    Rigidbody& body = AddCapsuleBody(world, glm::vec3(0, 1.5f, 0));
    body.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    RunFor(world, 0.5f);
    EXPECT_FLOAT_EQ(body.position().y, 1.5f);  // held in the air against gravity
    body.SetVelocity(glm::vec3(2, 0, 0));
    world.Step(0.02f);
    // Freezing y leaves x free: 2 * 0.02 = 0.04 after one step.
    EXPECT_NEAR(body.position().x, 0.04f, 1e-4f);
    // A jump: the freeze goes and the upward speed is set in the same frame.
    body.constraints = RigidbodyConstraints::FreezeRotation;
    body.SetVelocity(glm::vec3(0, 12, 0));
    world.Step(0.02f);
    // Gravity takes its share in the very step of the jump: 12 - 0.196 = 11.804.
    EXPECT_NEAR(body.velocity().y, 12.0f - 9.81f * 0.02f, 1e-3f);
    // One step at that speed lifts the body from 1.5 to about 1.736; with the freeze still in
    // force it would have stayed at 1.5.
    EXPECT_GT(body.position().y, 1.7f);
}

TEST(Rigidbody, KinematicMovePositionCarriesWhatRestsOnIt) {
    World world;
    GameObject& platform = world.CreateObject("Platform");
    platform.transform().SetPosition(glm::vec3(0, 0, 0));
    platform.AddComponent<BoxCollider>().size = glm::vec3(6, 0.5f, 6);
    auto& mover = platform.AddComponent<Rigidbody>();
    mover.isKinematic = true;
    GameObject& crate = world.CreateObject("Crate");
    // The platform's top is at 0.25 and the crate's half height is 0.5, so the crate starts in
    // contact at 0.75.
    crate.transform().SetPosition(glm::vec3(0, 0.75f, 0));
    crate.AddComponent<BoxCollider>().size = glm::vec3(1, 1, 1);
    auto& crateBody = crate.AddComponent<Rigidbody>();
    RunFor(world, 0.5f);
    for (int i = 0; i < 50; ++i) {
        // The target is set anew before every step, 0.02 further on, so 50 steps move the platform
        // by 1 at a speed of 1.
        mover.MovePosition(mover.position() + glm::vec3(0.02f, 0, 0));
        world.Step(0.02f);
    }
    EXPECT_TRUE(VecNear(platform.transform().Position(), glm::vec3(1, 0, 0), 1e-4f));
    EXPECT_TRUE(VecNear(mover.velocity(), glm::vec3(1, 0, 0), 1e-3f));
    // It slips while the platform sets off (friction 0.6), then rides along.
    EXPECT_NEAR(crate.transform().Position().x, 0.92f, 0.03f);
    // Friction speeds the crate up by 0.6 * 9.81 = 5.9 per second, so it slips for about 0.17 s
    // and falls 1 / (2 * 5.9) = 0.085 behind. By now it has caught up with the platform's speed.
    EXPECT_NEAR(crateBody.velocity().x, 1.0f, 0.02f);
    EXPECT_NEAR(crate.transform().Position().y, 0.75f, 0.02f);
}

TEST(Rigidbody, SleepersWakeWhenPushedOrWhenTheirFloorGoes) {
    World world;
    BoxCollider& floor = AddFloor(world);
    Rigidbody& ball = test::AddSphereBody(world, "Ball", glm::vec3(0, 0.5f, 0));
    RunFor(world, 4.0f);
    ASSERT_TRUE(ball.IsSleeping());
    ball.AddForce(glm::vec3(0, 5, 0), ForceMode::VelocityChange);
    // The push wakes the body at the call itself, with no step in between.
    EXPECT_FALSE(ball.IsSleeping());
    // The ball is back on the floor after about 2 * 5 / 9.81 = 1.02 s; the rest of the run lets it
    // fall asleep again.
    RunFor(world, 5.0f);
    ASSERT_TRUE(ball.IsSleeping());
    floor.gameObject().SetActive(false);
    RunFor(world, 0.5f);
    // A ball left asleep would hang at 0.5. Woken, it falls about 1.23 in half a second, to
    // roughly -0.73.
    EXPECT_LT(ball.position().y, -0.5f);
}

TEST(Rigidbody, ABodyParentedUnderAMovingObjectRidesAlong) {
    World world;
    GameObject& lift = world.CreateObject("Lift");
    Rigidbody& rider = test::AddSphereBody(world, "Rider", glm::vec3(1, 2, 0));
    rider.useGravity = false;
    world.Step(0.02f);
    rider.transform().SetParent(&lift.transform());
    for (int i = 0; i < 10; ++i) {
        // Moving the parent's transform has to carry the simulated body too: ten moves of 0.1 take
        // the rider to z = 1.
        lift.transform().SetPosition(lift.transform().Position() + glm::vec3(0, 0, 0.1f));
        world.Step(0.02f);
    }
    EXPECT_TRUE(VecNear(rider.position(), glm::vec3(1, 2, 1), 1e-4f));
    rider.transform().SetParent(nullptr);
    // Were the rider still attached, this jump back would pull it to z = 0.
    lift.transform().SetPosition(glm::vec3(0));
    world.Step(0.02f);
    EXPECT_TRUE(VecNear(rider.position(), glm::vec3(1, 2, 1), 1e-4f));  // let go where it was
}

}  // namespace
}  // namespace spn
