/*
 * Loads a character from a scene file with full-body, look-at, grounding and finger components
 * already on it, and checks them in two stages. First the loaded fields and object references are
 * compared with what the scene should set, before anything runs. Then the world is stepped and the
 * final pose is read from the bones, to show that the components work together without undoing
 * each other's results.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/scene/SceneManager.hpp"
#include "packages/ik/FullBodyIK.hpp"
#include "packages/ik/Grounder.hpp"
#include "packages/ik/HandPoser.hpp"
#include "packages/ik/LookAtIK.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::ik_test {
namespace {

using math::test::SameRotation;
using math::test::VecNear;

TEST(IKSceneTest, SceneSetsUpHandsLookFeetAndFingersTogether) {
    World world;
    world.Get<AssetCache>().SetRoot(test::Fixture("ik"));
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile("character.json"));
    GameObject& player = *world.FindByPath("Player");
    auto* body = player.GetComponent<FullBodyIK>();
    auto* look = player.GetComponent<LookAtIK>();
    auto* grounder = player.GetComponentInChildren<Grounder>();
    auto* poser = player.GetComponentInChildren<HandPoser>();
    // Stops the test here if a component is missing, since the lines below use all four pointers.
    ASSERT_TRUE(body && look && grounder && poser);
    Transform& lever = world.FindByPath("Lever")->transform();
    Transform& camera = world.FindByPath("Camera")->transform();
    // Compares addresses: the scene's reference has to resolve to the Lever object in this world,
    // not to a copy.
    EXPECT_EQ(body->rightHandEffector.target, &lever);
    EXPECT_FLOAT_EQ(body->rightHandEffector.rotationWeight, 1.0f);
    // The left hand is given no target, so only the right arm is pulled to something.
    EXPECT_FALSE(body->leftHandEffector.target);
    EXPECT_FLOAT_EQ(look->spineWeight, 0.3f);
    EXPECT_TRUE(grounder->layers.Contains(9));
    EXPECT_FLOAT_EQ(grounder->maxStep, 0.4f);
    EXPECT_EQ(poser->poseRoot, &world.FindByPath("Grip")->transform());

    // 60 steps of 0.02 make 1.2 seconds, time for the feet and pelvis to settle.
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    auto bone = [&](const char* path) -> Transform& { return world.FindByPath(path)->transform(); };
    Transform& hips = bone("Player/rig:Hips");
    Transform& head = hips.Find("rig:Spine/rig:Chest/rig:Head")->transform();
    // The path runs from the hips, so it also checks that the bones are nested as expected.
    Transform& hand = *hips.Find("rig:Spine/rig:Chest/rig:RightArm/rig:RightForeArm/rig:RightHand");
    Transform& leftFoot = *hips.Find("rig:LeftUpLeg/rig:LeftLeg/rig:LeftFoot");
    Transform& rightFoot = *hips.Find("rig:RightUpLeg/rig:RightLeg/rig:RightFoot");

    // The left foot stands on the step and the right on the floor, with the pelvis where it was.
    EXPECT_NEAR(leftFoot.Position().y, 0.3f, 1e-3f);
    EXPECT_NEAR(rightFoot.Position().y, 0.1f, 1e-3f);
    // The step raises one foot only, and no foot has to reach below the floor, so the pelvis has
    // no reason to drop.
    EXPECT_NEAR(hips.Position().y, 1.0f, 1e-3f);
    // The head faces the camera, the spine turned part of the way...
    EXPECT_LT(math::Angle(math::Forward(head.Rotation()), camera.Position() - head.Position()), 0.1f);
    // ...and the hand still holds the lever, as the lever is turned, with the fingers gripping.
    EXPECT_TRUE(VecNear(hand.Position(), lever.Position(), 1e-4f));
    EXPECT_TRUE(SameRotation(hand.Rotation(), lever.Rotation(), 0.01f));
    // The full -30 and -40 degrees of the grip show that the fingers follow it at full weight; at
    // half weight this joint would be at -15.
    EXPECT_TRUE(SameRotation(hand.GetChild(0)->LocalRotation(), math::Euler({0, 0, -30})));
    EXPECT_TRUE(SameRotation(hand.GetChild(0)->GetChild(0)->LocalRotation(), math::Euler({0, 0, -40})));
}

}  // namespace
}  // namespace spn::ik_test
