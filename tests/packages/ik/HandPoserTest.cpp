#include "packages/ik/HandPoser.hpp"

#include <gtest/gtest.h>

#include "IKRig.hpp"
#include "engine/math/Rotations.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::ik_test {
namespace {

using math::test::SameRotation;

TEST(HandPoserTest, FingersTakeThePosesLocalRotationsByWeightWhileOn) {
    World world;
    Rig rig = BuildRig(world);
    Transform* index2 = rig.rightIndex->GetChild(0);
    // A prepared grip: named like the hand's bones at the first joint, by place below it.
    Transform& pose = world.CreateObject("Grip").transform();
    Transform& p1 = world.CreateObject("Thumb", &pose).transform();  // no finger of that name: skipped
    Transform& p2 = world.CreateObject("rig:RightIndex1", &pose).transform();
    Transform& p3 = world.CreateObject("Tip", &p2).transform();
    p1.SetLocalRotation(math::Euler({0, 90, 0}));
    p2.SetLocalRotation(math::Euler({0, 0, -30}));
    p3.SetLocalRotation(math::Euler({0, 0, -40}));

    auto& poser = rig.rightHand->gameObject().AddComponent<HandPoser>();
    poser.poseRoot = &pose;
    Frames(world, 2);
    EXPECT_TRUE(SameRotation(rig.rightIndex->LocalRotation(), p2.LocalRotation()));
    EXPECT_TRUE(SameRotation(index2->LocalRotation(), p3.LocalRotation()));

    poser.weight = 0.5f;
    Frames(world, 2);
    EXPECT_TRUE(SameRotation(rig.rightIndex->LocalRotation(), math::Euler({0, 0, -15})));

    // Off (as a hand-pose switch does it: no pose root, disabled) the fingers are animated again.
    poser.poseRoot = nullptr;
    poser.SetEnabled(false);
    Frames(world, 1);
    EXPECT_TRUE(SameRotation(rig.rightIndex->LocalRotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(SameRotation(index2->LocalRotation(), glm::quat(1, 0, 0, 0)));
}

}  // namespace
}  // namespace spn::ik_test
