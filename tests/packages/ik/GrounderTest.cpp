/*
 * Stands a built character on blocks or a ramp, steps the world until the grounder has settled,
 * and compares ankles, pelvis and knee with heights worked out by hand. Each case gets a World and
 * rig of its own, so no pose carries over from the one before. The grounder sits on a child object
 * in the first test and on the character's root in the other two, and it has to work from both
 * places.
 */
#include "packages/ik/Grounder.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "IKRig.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::ik_test {
namespace {

using math::test::SameRotation;

// A block of ground whose top is at `top`, under x from `fromX` to `fromX` + 1.
void Ground(World& world, float fromX, float top) {
    GameObject& block = world.CreateObject("Ground");
    // The block is 0.5 high, so its centre goes 0.25 below the top: a top of 0.2 gives a block
    // from -0.3 to 0.2.
    block.transform().SetPosition({fromX + 0.5f, top - 0.25f, 0.0f});
    block.AddComponent<BoxCollider>().size = {1.0f, 0.5f, 2.0f};
}

TEST(GrounderTest, FeetFollowTheGroundUnderThemAndThePelvisTheLowerFoot) {
    struct Case {
        const char* what;
        float leftGround, rightGround, weight;
        float leftFootY, rightFootY, hipsY;  // the animation has the ankles at 0.1, the hips at 1
    };
    // An ankle ends 0.1 above its ground: 0.2 + 0.1 = 0.3, and half weight goes half the way there
    // from 0.1, to 0.2. A straight leg can't reach down into the 0.15 dip, so the hips drop by
    // that much, to 0.85, while a step leaves them at 1.
    const Case cases[] = {
        {"level", 0.0f, 0.0f, 1.0f, 0.1f, 0.1f, 1.0f},
        {"left foot on a step", 0.2f, 0.0f, 1.0f, 0.3f, 0.1f, 1.0f},
        {"half weight", 0.2f, 0.0f, 0.5f, 0.2f, 0.1f, 1.0f},
        {"right foot over a dip", 0.0f, -0.15f, 1.0f, 0.1f, -0.05f, 0.85f},
        {"no weight", 0.2f, -0.15f, 0.0f, 0.1f, 0.1f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        Rig rig = BuildRig(world);
        Ground(world, -1.0f, c.leftGround);
        Ground(world, 0.0f, c.rightGround);
        auto& grounder = world.CreateObject("Grounder", &rig.root->transform()).AddComponent<Grounder>();
        grounder.weight = c.weight;
        Frames(world, 60);  // long enough for the feet and pelvis to settle
        EXPECT_NEAR(rig.leftFoot->Position().y, c.leftFootY, 1e-3f);
        EXPECT_NEAR(rig.rightFoot->Position().y, c.rightFootY, 1e-3f);
        EXPECT_NEAR(rig.hips->Position().y, c.hipsY, 1e-3f);
        // Feet stay where they were across the ground and keep facing ahead on level blocks.
        EXPECT_NEAR(rig.leftFoot->Position().x, -0.1f, 1e-3f);
        EXPECT_NEAR(rig.leftFoot->Position().z, 0.0f, 1e-3f);
        EXPECT_TRUE(SameRotation(rig.leftFoot->Rotation(), glm::quat(1, 0, 0, 0), 0.01f));
        // A lifted foot bends its knee forward.
        if (c.leftFootY > 0.1f + 1e-3f) {
            // The foot's parent is the knee, at z = 0 while the leg is straight. With the hips at
            // 1 and the ankle at 0.3, two 0.45 bones have to span 0.7, which pushes the knee about
            // 0.28 out of line.
            EXPECT_GT(rig.leftFoot->parent()->Position().z, 0.05f);
        }
    }
}

TEST(GrounderTest, FeetTiltWithSlopingGroundUpToTheirLimit) {
    // One limit above the ramp's 20 degrees and one below it: the foot should tilt the full 20
    // under the first and stop at 10 under the second.
    for (float limit : {45.0f, 10.0f}) {
        SCOPED_TRACE(limit);
        World world;
        Rig rig = BuildRig(world);
        GameObject& ramp = world.CreateObject("Ramp");
        ramp.transform().SetPositionAndRotation({-0.1f, -0.25f, 0.0f}, math::Euler({0, 0, 20}));
        ramp.AddComponent<BoxCollider>().size = {1.0f, 0.5f, 2.0f};
        auto& grounder = rig.root->AddComponent<Grounder>();
        grounder.maxFootRotation = limit;
        Frames(world, 60);
        const glm::vec3 footUp = math::Up(rig.leftFoot->Rotation());
        EXPECT_NEAR(math::Angle(footUp, glm::vec3(0, 1, 0)), std::min(20.0f, limit), 0.05f);
        // Tilted the way the ground slopes.
        EXPECT_GT(glm::dot(footUp, ramp.transform().Up() - glm::vec3(0, 1, 0)), 0.0f);
    }
}

TEST(GrounderTest, SwitchedOffTheLegsGoBackToTheAnimation) {
    World world;
    Rig rig = BuildRig(world);
    Ground(world, -1.0f, 0.2f);
    Ground(world, 0.0f, 0.0f);
    auto& grounder = rig.root->AddComponent<Grounder>();
    Frames(world, 60);
    // Shows that the grounder had lifted the foot; without this the checks below would also pass
    // for one that did nothing.
    ASSERT_NEAR(rig.leftFoot->Position().y, 0.3f, 1e-3f);
    grounder.SetEnabled(false);
    // A single step has to be enough: the legs go straight back and don't ease down over several
    // frames.
    Frames(world, 1);
    EXPECT_NEAR(rig.leftFoot->Position().y, 0.1f, 1e-5f);
    EXPECT_TRUE(SameRotation(rig.leftFoot->parent()->LocalRotation(), glm::quat(1, 0, 0, 0)));
}

}  // namespace
}  // namespace spn::ik_test
