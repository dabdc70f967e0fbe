#include "engine/animation/Animator.hpp"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "AnimationProbes.hpp"
#include "engine/animation/AnimatorSystem.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using animation_test::CallProbe;
using animation_test::Journal;
using animation_test::RootMotionTaker;
using math::test::VecNear;

constexpr float kFrame = 0.02f;

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        assets.SetRoot(test::Fixture(""));
        Journal().clear();
    }

    // A character: the animator on the root and one "Body" bone below it.
    Animator& Character(const char* controller = "animation/locomotion.controller.json") {
        GameObject& root = world.CreateObject("Character");
        body = &world.CreateObject("Body", &root.transform()).transform();
        probe = &root.AddComponent<CallProbe>();
        Animator& animator = root.AddComponent<Animator>();
        animator.controller = assets.Load<AnimatorController>(controller);
        EXPECT_TRUE(animator.controller);
        return animator;
    }

    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }

    static bool In(Animator& a, const char* state) { return a.GetCurrentAnimatorStateInfo(0).IsName(state); }

    World world;
    AssetCache& assets = world.Get<AssetCache>();
    Transform* body = nullptr;
    CallProbe* probe = nullptr;
};

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionThatTakesIt) {
    Animator& a = Character();
    world.Step(kFrame);
    EXPECT_TRUE(In(a, "Grounded"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Grounded"));

    a.SetTrigger("Jump");
    world.Step(kFrame);
    EXPECT_TRUE(In(a, "Airborne"));
    EXPECT_FALSE(a.GetBool("Jump"));
    EXPECT_TRUE(VecNear(body->LocalPosition(), {0, 1, 0}));

    // The jump clip (0.4 s) plays out, lands, and nothing jumps again.
    Run(0.5f);
    EXPECT_TRUE(In(a, "Grounded"));
    Run(0.5f);
    EXPECT_TRUE(In(a, "Grounded"));

    // A trigger set where no transition waits for it stays set until one does.
    a.SetTrigger("Jump");
    world.Step(kFrame);
    a.SetTrigger("Jump");
    Run(0.5f);
    EXPECT_TRUE(In(a, "Airborne"));
    EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAndTheCondition) {
    Animator& a = Character();
    a.SetBool("OnGround", false);
    a.SetTrigger("Jump");
    world.Step(kFrame);
    ASSERT_TRUE(In(a, "Airborne"));

    Run(1.0f);  // played out, but not on the ground
    EXPECT_TRUE(In(a, "Airborne"));
    EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    a.SetBool("OnGround", true);
    world.Step(kFrame);
    EXPECT_TRUE(In(a, "Grounded"));

    // On the ground from the start, it still plays the jump through before landing.
    a.SetTrigger("Jump");
    world.Step(kFrame);
    Run(0.3f);
    EXPECT_TRUE(In(a, "Airborne"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).length, 0.4f, 1e-6f);
}

TEST_F(AnimatorTest, IntConditionCrossFadesOverItsDuration) {
    Animator& a = Character();
    world.Step(kFrame);
    a.SetInteger("ActionID", 1);
    world.Step(kFrame);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(In(a, "Grounded"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Typing"));

    Run(0.1f);  // half-way: the body is half-way between standing (z 0) and typing (z 4)
    EXPECT_NEAR(body->LocalPosition().z, 2.0f, 0.01f);
    Run(0.12f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsTag("Action"));
    EXPECT_TRUE(VecNear(body->LocalPosition(), {0, 0, 4}));

    a.SetInteger("ActionID", 0);
    world.Step(kFrame);
    EXPECT_TRUE(In(a, "Grounded"));
}

TEST_F(AnimatorTest, BlendTreeWeighsIdleWalkAndRunByForward) {
    Animator& a = Character();
    const struct {
        float forward;
        float bodyX;  // idle poses 0, walk 1, run 2
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.75f, 1.5f}, {1, 2}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forward);
        a.SetFloat("Forward", c.forward);
        world.Step(kFrame);
        EXPECT_NEAR(body->LocalPosition().x, c.bodyX, 1e-5f);
    }
}

TEST_F(AnimatorTest, DampedFloatEasesTowardsItsTargetWithoutOvershoot) {
    Animator& a = Character();
    std::vector<float> values;
    for (int i = 0; i < 60; ++i) {
        a.SetFloat("Forward", 1.0f, 0.1f, kFrame);
        values.push_back(a.GetFloat("Forward"));
    }
    EXPECT_GT(values[4], 0.2f);  // after the damp time it is well on its way...
    EXPECT_LT(values[4], 0.9f);  // ...but not there
    EXPECT_GT(values.back(), 0.999f);
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_GE(values[i], values[i - 1]);
        EXPECT_LE(values[i], 1.0f);
    }
    for (int i = 0; i < 60; ++i) a.SetFloat("Forward", 0.0f, 0.1f, kFrame);
    EXPECT_LT(a.GetFloat("Forward"), 0.001f);
    EXPECT_GE(a.GetFloat("Forward"), 0.0f);
}

TEST_F(AnimatorTest, RootMotionOfAWalkMovesTheCharacterAlongItsFacing) {
    Animator& a = Character();
    a.SetFloat("Forward", 0.5f);               // walking: 1.5 m/s
    a.transform().SetEulerAngles({0, 90, 0});  // facing +X
    a.applyRootMotion = true;
    Run(1.0f);
    EXPECT_TRUE(VecNear(a.transform().Position(), {1.5f, 0, 0}, 1e-3f));
    Run(1.0f);  // on across the loop seam
    EXPECT_TRUE(VecNear(a.transform().Position(), {3.0f, 0, 0}, 2e-3f));
    EXPECT_TRUE(VecNear(a.velocity(), {1.5f, 0, 0}, 1e-2f));

    // Faster by the animator's speed and by the state's speed parameter.
    a.speed = 2.0f;
    a.SetFloat("AnimSpeed", 0.5f);
    a.transform().SetPosition({0, 0, 0});
    Run(1.0f);
    EXPECT_TRUE(VecNear(a.transform().Position(), {1.5f, 0, 0}, 2e-3f));

    // Off: the walk goes on in place, its motion still reported.
    a.applyRootMotion = false;
    a.transform().SetPosition({0, 0, 0});
    Run(0.5f);
    EXPECT_TRUE(VecNear(a.transform().Position(), {0, 0, 0}));
    EXPECT_TRUE(VecNear(a.deltaPosition(), {1.5f * kFrame, 0, 0}, 1e-4f));
}

TEST_F(AnimatorTest, RootMotionTurnsTheCharacterAndKeepsToTheClipsPath) {
    Animator& a = Character("animation/turning.controller.json");
    a.transform().SetEulerAngles({0, 90, 0});  // facing +X
    a.applyRootMotion = true;
    Run(0.5f);
    EXPECT_TRUE(math::test::SameRotation(a.transform().Rotation(), math::Euler({0, 135, 0}), 0.05f));
    Run(0.6f);  // past the end of the clip, which does not loop: it stands
    // Straight along the first heading, as the clip's root goes, while turning to face -Z.
    EXPECT_TRUE(VecNear(a.transform().Position(), {1, 0, 0}, 1e-3f));
    EXPECT_TRUE(math::test::SameRotation(a.transform().Rotation(), math::Euler({0, 180, 0}), 0.05f));
    EXPECT_TRUE(VecNear(a.deltaPosition(), {0, 0, 0}));
}

TEST_F(AnimatorTest, AMoveHandlerTakesTheRootMotionInstead) {
    Animator& a = Character();
    auto& taker = a.gameObject().AddComponent<RootMotionTaker>();
    a.SetFloat("Forward", 0.5f);
    a.applyRootMotion = true;
    Run(1.0f);
    EXPECT_EQ(taker.calls, 50);
    EXPECT_TRUE(VecNear(taker.taken, {0, 0, 1.5f}, 1e-3f));
    EXPECT_TRUE(VecNear(a.transform().Position(), {0, 0, 0}));

    taker.SetEnabled(false);  // nobody takes it: the animator applies it
    Run(1.0f);
    EXPECT_TRUE(VecNear(a.transform().Position(), {0, 0, 1.5f}, 1e-3f));
}

TEST_F(AnimatorTest, ClipEventsFireOncePerLoop) {
    Animator& a = Character();
    Run(1.0f);  // standing: the idle clip has no events
    EXPECT_EQ(probe->footsteps, 0);
    a.SetFloat("Forward", 0.5f);
    Run(2.0f);
    EXPECT_EQ(probe->footsteps, 2);
    EXPECT_EQ(probe->footstepSum, 2);

    // An event nobody answers is reported once, not every loop.
    world.Destroy(*probe);
    world.Step(kFrame);
    LogCapture log;
    Run(3.0f);
    EXPECT_EQ(log.Count("animation event \"Footstep\""), 1u);
}

TEST_F(AnimatorTest, StateBehavioursHearEnterUpdateAndExitInOrder) {
    Animator& a = Character();
    world.Step(kFrame);
    world.Step(kFrame);
    a.SetTrigger("Jump");  // an instant transition
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Grounded enter", "Grounded update", "Grounded exit",
                                                   "Airborne enter", "Airborne update"}));

    // A cross-fade: the next state enters as it starts, both update meanwhile, the old one exits at the end.
    a.Play("Grounded");
    world.Step(kFrame);
    Journal().clear();
    a.SetInteger("ActionID", 1);
    world.Step(kFrame);
    world.Step(kFrame);
    Run(0.2f);
    ASSERT_GE(Journal().size(), 4u);
    EXPECT_EQ(Journal()[0], "Typing enter");
    EXPECT_EQ(Journal()[1], "Grounded update");
    EXPECT_EQ(Journal()[3], "Typing update");
    const auto exit = std::find(Journal().begin(), Journal().end(), "Grounded exit");
    ASSERT_NE(exit, Journal().end());
    EXPECT_GE(exit - Journal().begin(), 20);  // not before the 0.2 s fade has run
    EXPECT_EQ(std::count(exit, Journal().end(), "Grounded update"), 0);
    EXPECT_EQ(*(exit + 1), "Typing update");
}

TEST_F(AnimatorTest, ControllerCanBeSwappedAndClearedWhilePlaying) {
    Animator& a = Character();
    a.SetFloat("Forward", 1.0f);
    Run(0.2f);
    EXPECT_TRUE(VecNear(body->LocalPosition(), {2, 0, 0}));

    a.controller = assets.Load<AnimatorController>("animation/simple.controller.json");
    EXPECT_TRUE(In(a, "Idle"));                  // the new one starts at its default state...
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.0f);  // ...with its default values
    {
        LogCapture log;
        a.SetFloat("Forward", 1.0f);
        a.SetFloat("Forward", 1.0f);
        EXPECT_EQ(log.Count("has no parameter \"Forward\""), 1u);
    }
    world.Step(kFrame);
    EXPECT_TRUE(VecNear(body->LocalPosition(), {0, 0, 0}));

    // Cleared (a cutscene takes the character): nothing is driven, nothing complains.
    a.SetController(nullptr);
    body->SetLocalPosition({5, 5, 5});
    {
        LogCapture log;
        a.SetFloat("Forward", 1.0f);
        Run(0.2f);
        EXPECT_EQ(log.Count(), 0u);
    }
    EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(0).valid());
    EXPECT_TRUE(VecNear(body->LocalPosition(), {5, 5, 5}));

    // And given back.
    a.controller = assets.Load<AnimatorController>("animation/locomotion.controller.json");
    world.Step(kFrame);
    EXPECT_TRUE(In(a, "Grounded"));
    EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateByName) {
    Animator& a = Character();
    world.Step(kFrame);
    a.SetBool("OnGround", false);
    a.Play("Airborne");
    EXPECT_TRUE(In(a, "Grounded"));  // from the next step
    world.Step(kFrame);
    EXPECT_TRUE(In(a, "Airborne"));
    EXPECT_TRUE(VecNear(body->LocalPosition(), {0, 1, 0}));
    LogCapture log;
    a.Play("HitCamera");
    a.Play("HitCamera");
    EXPECT_EQ(log.Count("has no state \"HitCamera\""), 1u);
}

TEST_F(AnimatorTest, OverrideLayerBlendsOverTheBaseByItsWeight) {
    Animator& a = Character("animation/layered.controller.json");
    world.Step(kFrame);
    EXPECT_TRUE(VecNear(body->LocalPosition(), {0, 0, 2}));
    a.SetLayerWeight(1, 1.0f);
    world.Step(kFrame);
    EXPECT_TRUE(VecNear(body->LocalPosition(), {0, 0, 4}));
    EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Upper.Reach"));
}

TEST_F(AnimatorTest, AvatarFindsTheShownSkeletonAndItsHumanBones) {
    // A rig holding two skeletons of which one is shown, like the player's avatar variants.
    GameObject& rig = world.CreateObject("Rig");
    Transform* hands[2];
    for (int i = 0; i < 2; ++i) {
        GameObject& variant = world.CreateObject(i == 0 ? "Male" : "Female", &rig.transform());
        GameObject& hips = world.CreateObject("mixamorig:Hips", &variant.transform());
        hands[i] = &world.CreateObject("mixamorig:LeftHand", &hips.transform()).transform();
        variant.SetActive(i == 0);
    }
    Animator& a = rig.AddComponent<Animator>();
    a.avatar = assets.Load<Avatar>("animation/humanoid.avatar.json");
    a.controller = assets.Load<AnimatorController>("animation/waving.controller.json");
    ASSERT_TRUE(a.isHuman());
    world.Step(kFrame);
    EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftHand), hands[0]);
    EXPECT_EQ(a.GetBoneTransform(HumanBone::RightHand), nullptr);
    EXPECT_TRUE(VecNear(hands[0]->LocalPosition(), {0, 2, 0}));

    // Switching the shown skeleton and turning the rig off and on binds the other one.
    rig.SetActive(false);
    rig.transform().GetChild(0)->gameObject().SetActive(false);
    rig.transform().GetChild(1)->gameObject().SetActive(true);
    rig.SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftHand), hands[1]);
    EXPECT_TRUE(VecNear(hands[1]->LocalPosition(), {0, 2, 0}));
}

}  // namespace
}  // namespace spn
