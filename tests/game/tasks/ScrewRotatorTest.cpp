#include "game/tasks/Screw_Rotator.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/routine/RoutineScheduler.hpp"
#include "engine/store/SettingsStore.hpp"
#include "packages/ik/FullBodyIK.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/packages/ik/IKRig.hpp"

namespace spn::game::test {
namespace {

using ik_test::kFrame;
using math::test::SameRotation;
using math::test::VecNear;

class ScrewRotatorTest : public ::testing::Test {
protected:
    ScrewRotatorTest() {
        screw = &world.CreateObject("Screw").transform();
        screw->SetPosition({1.0f, 0.0f, 0.0f});
        screw->SetRotation(math::Euler({0.0f, 90.0f, 0.0f}));
        tool = &world.CreateObject("Screwdriver").AddComponent<Screw_Rotator>();
        tool->end = screw;
    }
    void Frames(int n) { ik_test::Frames(world, n); }

    World world;
    Transform* screw = nullptr;
    Screw_Rotator* tool = nullptr;
};

TEST_F(ScrewRotatorTest, HoldingGlidesTheToolOntoTheScrewAndLettingGoLeavesItThere) {
    tool->offset = {0.0f, 0.1f, 0.0f};
    tool->offset2 = {0.0f, 0.0f, 0.05f};
    tool->speed = 5.0f;  // a tenth of the way per 0.02 s step
    Frames(1);
    EXPECT_TRUE(VecNear(tool->transform().Position(), glm::vec3(0.0f)));  // not held: it does not move
    EXPECT_FALSE(tool->target);

    Transform& other = world.CreateObject("Other Screw").transform();
    other.SetPosition({1.0f, 0.0f, 0.0f});
    other.SetRotation(math::Euler({0.0f, 90.0f, 0.0f}));
    tool->ChangeScrewDriverTarget(&other);    // alone, without ChangeTarget(true)
    const glm::vec3 goal(1.0f, 0.1f, 0.05f);  // both offsets, in world space
    Frames(1);
    EXPECT_EQ(tool->target.Get(), &other);
    EXPECT_TRUE(VecNear(tool->transform().Position(), 0.1f * goal, 1e-5f));  // the same share, never a snap
    Frames(100);
    EXPECT_TRUE(VecNear(tool->transform().Position(), goal, 1e-3f));
    EXPECT_TRUE(SameRotation(tool->transform().Rotation(), other.Rotation(), 0.01f));

    tool->ChangeTarget(false);
    other.SetPosition({5.0f, 5.0f, 5.0f});
    const glm::vec3 leftAt = tool->transform().Position();
    Frames(20);
    EXPECT_FALSE(tool->target);
    EXPECT_EQ(tool->transform().Position(), leftAt);  // no rest pose to go back to

    tool->speed = 60.0f;  // 1.2 of the way: lands on it
    tool->ChangeTarget(true);
    Frames(1);
    EXPECT_TRUE(VecNear(tool->transform().Position(), glm::vec3(5.0f, 5.1f, 5.05f), 1e-5f));
}

// The shown avatar (child "player" of the rig) reaches for the hand target while IK mode is on:
// the weight rises each physics step and, from a second on, each rise is followed by one
// queued fall; after IK mode ends the queued falls run out over one more second.
TEST_F(ScrewRotatorTest, IkModePullsTheShownAvatarsRightHandWhileTheToolHoldsStill) {
    ik_test::Rig rig = ik_test::BuildRig(world);
    GameObject& player = world.CreateObject("Player");
    world.CreateObject("Male", &player.transform());
    GameObject& female = world.CreateObject("Female", &player.transform());
    FullBodyIK& solver = female.AddComponent<FullBodyIK>();
    solver.animator = rig.animator;
    world.prefs().SetInt("player", 1);
    Transform& hand = world.CreateObject("Grip").transform();
    hand.SetPosition({0.45f, 1.2f, 0.35f});

    tool->Player = &player;
    tool->Handtarget = &hand;
    tool->speed = 5.0f;
    tool->ChangeTarget(true);
    tool->ChangeIkTarget(true);
    LogCapture log;
    std::vector<float> weights;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        weights.push_back(solver.rightHandEffector.positionWeight);
    }
    EXPECT_EQ(tool->Body.Get(), &solver);
    EXPECT_EQ(solver.rightHandEffector.target.Get(), &hand);
    EXPECT_TRUE(VecNear(tool->transform().Position(), glm::vec3(0.0f)));  // pointer is on, yet it stays
    // The hand lies the weight's share of the way from where the clip holds it to the grip.
    const glm::vec3 animatedHand = glm::vec3(0.2f, 1.5f, 0.0f) + 0.6f * glm::vec3(0.70710678f, -0.70710678f, 0.0f);
    EXPECT_TRUE(VecNear(rig.rightHand->Position(), glm::mix(animatedHand, hand.Position(), weights.back()), 1e-3f));
    // Rising alone for the first second, a tenth of what is left per step...
    EXPECT_NEAR(weights[9], 1.0f - std::pow(0.9f, 10.0f), 1e-4f);
    // ...then each fall takes a tenth back: the weight settles short of 1.
    EXPECT_NEAR(weights.back(), 0.09f / 0.19f, 0.01f);
    EXPECT_EQ(log.Count(), 0u) << log.Lines()[0];  // every delayed call reached Ik_Hand_Down

    tool->ChangeIkTarget(false);
    weights.clear();
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        weights.push_back(solver.rightHandEffector.positionWeight);
    }
    EXPECT_LT(weights[48], weights[0]);
    EXPECT_NEAR(weights[0], weights[1] / 0.9f, 1e-4f);  // one fall per frame, no rise
    EXPECT_GT(weights.back(), 0.0f);                    // left where it came to
    EXPECT_EQ(weights[55], weights.back());
    EXPECT_EQ(world.Get<RoutineScheduler>().InvokeCount(), 0u);
}

TEST_F(ScrewRotatorTest, IkModeWithoutTheAvatarOrItsSolverDoesNothing) {
    GameObject& player = world.CreateObject("Player");
    world.CreateObject("Male", &player.transform());  // no solver
    tool->Player = &player;
    tool->useIk = true;
    for (int avatar : {0, 1, -1}) {
        SCOPED_TRACE(avatar);
        world.prefs().SetInt("player", avatar);
        Frames(5);
        EXPECT_FALSE(tool->Body);
        EXPECT_EQ(world.Get<RoutineScheduler>().InvokeCount(), 0u);
    }
    tool->Ik_Hand_Down();  // no solver: nothing to lower
}

}  // namespace
}  // namespace spn::game::test
