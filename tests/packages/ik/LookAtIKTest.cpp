#include "packages/ik/LookAtIK.hpp"

#include <gtest/gtest.h>

#include "IKRig.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::ik_test {
namespace {

using math::test::SameRotation;

// Degrees between where the head faces and the direction from it to `point`.
float HeadAngleTo(const Rig& rig, glm::vec3 point) {
    return math::Angle(math::Forward(rig.head->Rotation()), point - rig.head->Position());
}

TEST(LookAtIKTest, WeightTurnsTheHeadTowardsTheTarget) {
    World world;
    Rig rig = BuildRig(world);
    auto& look = rig.root->AddComponent<LookAtIK>();
    Transform& target = world.CreateObject("Camera").transform();
    target.SetPosition({1.0f, 1.65f, 1.0f});  // 45 degrees to the right at eye height
    look.target = &target;
    look.clampWeight = 0.0f;

    struct Case {
        float weight;
        float minAngle, maxAngle;  // left between the head's facing and the target
    };
    for (const Case& c : {Case{1.0f, 0.0f, 0.1f}, Case{0.5f, 10.0f, 35.0f}, Case{0.0f, 44.9f, 45.1f}}) {
        SCOPED_TRACE(c.weight);
        look.SetLookAtWeight(c.weight);
        Frames(world, 3);
        const float angle = HeadAngleTo(rig, target.Position());
        EXPECT_GE(angle, c.minAngle);
        EXPECT_LE(angle, c.maxAngle);
    }
    // At weight 0 the spine and head are as animated (here: at rest).
    EXPECT_TRUE(SameRotation(rig.head->Rotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(SameRotation(rig.chest->Rotation(), glm::quat(1, 0, 0, 0)));

    // The spine takes part of the turn; the head does the rest.
    look.SetLookAtWeight(1.0f);
    Frames(world, 1);
    EXPECT_GT(math::Angle(rig.chest->Rotation(), glm::quat(1, 0, 0, 0)), 1.0f);
    EXPECT_LT(HeadAngleTo(rig, target.Position()), 0.1f);
}

TEST(LookAtIKTest, ClampHoldsTheLookBackFromTargetsBehind) {
    World world;
    Rig rig = BuildRig(world);
    auto& look = rig.root->AddComponent<LookAtIK>();
    Transform& target = world.CreateObject("Behind").transform();
    target.SetPosition({0.0f, 1.65f, -2.0f});
    look.target = &target;
    look.clampWeight = 1.0f;
    Frames(world, 3);
    EXPECT_TRUE(SameRotation(rig.head->Rotation(), glm::quat(1, 0, 0, 0), 0.01f));

    // To the side, half held back.
    target.SetPosition({2.0f, 1.65f, 0.0f});
    look.spineWeight = 0.0f;
    Frames(world, 1);
    EXPECT_NEAR(HeadAngleTo(rig, target.Position()), 45.0f, 0.1f);
}

}  // namespace
}  // namespace spn::ik_test
