/*
 * Poses a character whose clip holds the right arm still, lets FullBodyIK pull the hand towards a
 * target, and compares the resulting bone positions and rotations with computed ones. The arm is
 * two bones of 0.3 m, so targets within 0.6 m of the shoulder can be reached. Position and
 * rotation have separate weights that blend from the animated pose to the target. Each step starts
 * again from the animated pose, so results do not build up over frames.
 */
#include "packages/ik/FullBodyIK.hpp"

#include <gtest/gtest.h>

#include "IKRig.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::ik_test {
namespace {

using math::test::SameRotation;
using math::test::VecNear;

// Where the clip holds the right hand: 0.6 m from the shoulder at 45 degrees down.
const glm::vec3 kShoulder{0.2f, 1.5f, 0.0f};
// Comes to about (0.624, 1.076, 0).
const glm::vec3 kAnimatedHand = kShoulder + 0.6f * glm::vec3(0.70710678f, -0.70710678f, 0.0f);

// Builds the rig in its own world and ties the right hand's effector to a free target. The weights
// are left to each test.
class FullBodyIKTest : public ::testing::Test {
protected:
    FullBodyIKTest() : rig(BuildRig(world)) {
        ik = &rig.root->AddComponent<FullBodyIK>();
        target = &world.CreateObject("Target").transform();
        ik->rightHandEffector.target = target;
    }

    World world;
    Rig rig;
    FullBodyIK* ik = nullptr;
    Transform* target = nullptr;
};

TEST_F(FullBodyIKTest, HandGoesTheWeightsShareOfTheWayToAReachableTarget) {
    // About 0.52 m from the shoulder, so within reach. At weight 0.5 the hand belongs halfway
    // along the straight line from its animated place, at about (0.537, 1.138, 0.175).
    const glm::vec3 goal{0.45f, 1.2f, 0.35f};
    target->SetPosition(goal);
    for (float weight : {0.0f, 0.5f, 1.0f, 0.0f}) {
        SCOPED_TRACE(weight);
        ik->rightHandEffector.positionWeight = weight;
        Frames(world, 10);
        EXPECT_TRUE(VecNear(rig.rightHand->Position(), glm::mix(kAnimatedHand, goal, weight), 1e-4f));
        // The arm bends; its bones keep their lengths.
        EXPECT_NEAR(glm::distance(rig.rightArm->Position(), rig.rightForeArm->Position()), 0.3f, 1e-4f);
        EXPECT_NEAR(glm::distance(rig.rightForeArm->Position(), rig.rightHand->Position()), 0.3f, 1e-4f);
    }
    // Back at weight 0 the arm is the animated one again, the forearm (which the clip leaves
    // alone) included: the solve never builds on its own last result.
    EXPECT_TRUE(SameRotation(rig.rightForeArm->LocalRotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(SameRotation(rig.rightArm->LocalRotation(), math::Euler({0, 0, -45})));
}

TEST_F(FullBodyIKTest, HandHoldsOnAMovingTargetFrameAfterFrame) {
    ik->rightHandEffector.positionWeight = 1.0f;
    for (int i = 0; i < 30; ++i) {
        // The goal moves from about 0.51 m to 0.47 m off the shoulder over the 30 frames, so it
        // stays within reach. The hand must be on it in the same step, without lagging a frame.
        const glm::vec3 goal = glm::vec3(0.3f, 1.1f, 0.3f) + glm::vec3(0.0f, 0.01f * i, 0.005f * i);
        target->SetPosition(goal);
        world.Step(kFrame);
        ASSERT_TRUE(VecNear(rig.rightHand->Position(), goal, 1e-4f)) << "frame " << i;
    }
    // Elbows bend back and down, not up through the chest.
    EXPECT_LT(rig.rightForeArm->Position().z, rig.rightHand->Position().z);
}

TEST_F(FullBodyIKTest, TargetOutOfReachStretchesTheArmStraightTowardsIt) {
    // About 1.64 m from the shoulder, far beyond the arm. The elbow then belongs 0.3 m and the
    // hand 0.6 m along the line to the goal, which puts the hand near (0.676, 1.5, 0.366).
    const glm::vec3 goal{1.5f, 1.5f, 1.0f};
    target->SetPosition(goal);
    ik->rightHandEffector.positionWeight = 1.0f;
    Frames(world, 3);
    const glm::vec3 towards = glm::normalize(goal - kShoulder);
    EXPECT_TRUE(VecNear(rig.rightForeArm->Position(), kShoulder + 0.3f * towards, 1e-3f));
    EXPECT_TRUE(VecNear(rig.rightHand->Position(), kShoulder + 0.6f * towards, 1e-3f));
}

TEST_F(FullBodyIKTest, RotationWeightTurnsTheHandTowardsTheTargetsRotation) {
    target->SetPosition({2, 0, 0});  // far away: only the rotation is asked for
    target->SetRotation(math::Euler({30, 60, 0}));
    // The hand's own animated rotation in the world: it follows the arm, which the clip turns by
    // -45 degrees about z.
    const glm::quat animated = math::Euler({0, 0, -45});
    for (float weight : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(weight);
        ik->rightHandEffector.rotationWeight = weight;
        Frames(world, 3);
        EXPECT_TRUE(SameRotation(rig.rightHand->Rotation(), math::Slerp(animated, target->Rotation(), weight), 1e-2f));
        // The position weight was never raised, so turning the hand must not move it.
        EXPECT_TRUE(VecNear(rig.rightHand->Position(), kAnimatedHand, 1e-4f));
    }
}

TEST_F(FullBodyIKTest, CharacterWithoutAnAnimatorIsReportedOnceAndLeftAlone) {
    LogCapture log;
    GameObject& statue = world.CreateObject("Statue");
    auto& lone = statue.AddComponent<FullBodyIK>();
    // Given a target and full weights, so that there is work to do and only the missing animator
    // prevents it.
    lone.leftHandEffector = {Ref<Transform>(target), 1.0f, 1.0f};
    Frames(world, 5);
    // Five frames have run, yet the message appears once, and it names the object.
    EXPECT_EQ(log.Count("no animator"), 1u);
    EXPECT_TRUE(log.Contains("Statue"));
}

}  // namespace
}  // namespace spn::ik_test
