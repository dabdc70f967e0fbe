/*
 * Checks how a character's actions replace one another and how an action can hold the character on
 * a spot. SetAction ends the action in progress, names itself as the character's current one, sets
 * the animator and takes over the hand weight; the journal records the start and end events in
 * order. With a TeleportPosition it also joins the game manager's per-frame list, and its tick
 * puts the character back there until the hold has passed. The first Step starts the default
 * action, so a change to DefaultAction has to come before it.
 */
#include "game/characters/ActionTrigger.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/Rotations.hpp"
#include "game/characters/HumanoidBehavior.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/game/characters/CharacterKit.hpp"

namespace spn::game::test {
namespace {

using ::testing::ElementsAre;

class ActionTriggerTest : public CharacterFixture {
protected:
    // The members are references initialised in the order they are declared, so the customer
    // exists before the actions built on it. The desk differs from the customer's start in
    // position and heading, which lets a hold show up in both.
    ActionTriggerTest()
        : customer(MakeCharacter("Customer")),
          idle(MakeAction(customer, Actions::Idle1, "idle")),
          typing(MakeAction(customer, Actions::Typing, "typing")),
          desk(world.CreateObject("Desk").transform()) {
        customer.DefaultAction = &idle;
        desk.SetPositionAndRotation({2.0f, 0.0f, 3.0f}, math::Euler({0.0f, 90.0f, 0.0f}));
    }

    HumanoidBehavior& customer;
    ActionTrigger& idle;
    ActionTrigger& typing;
    Transform& desk;
};

TEST_F(ActionTriggerTest, ACharacterStartsWithItsDefaultActionAndEachActionReplacesTheLast) {
    StateIK& hands = MakeHandSet(customer, "Keyboard");
    typing.Ik = &hands;
    world.Step(kFrame);
    EXPECT_EQ(customer.ActionPerforming, Actions::Idle1);
    EXPECT_EQ(customer.CurrentTrigger.Get(), &idle);
    EXPECT_EQ(AnimatorOf(customer).GetInteger("ActionID"), 4);
    EXPECT_TRUE(AnimatorOf(customer).GetBool("Action"));
    EXPECT_THAT(journal, ElementsAre("idle start"));

    typing.SetAction();
    // The old action's end comes before the new one's start, and both happen inside SetAction,
    // with no frame in between.
    EXPECT_THAT(journal, ElementsAre("idle start", "idle end", "typing start"));
    EXPECT_EQ(customer.CurrentTrigger.Get(), &typing);
    EXPECT_EQ(AnimatorOf(customer).GetInteger("ActionID"), 1);
    EXPECT_TRUE(AnimatorOf(customer).GetBool("Action"));
    EXPECT_FLOAT_EQ(RightHandOf(customer).positionWeight, 1.0f);

    // The same action again ends first, by its events only: the animator never lets go.
    journal.clear();
    typing.SetAction();
    EXPECT_THAT(journal, ElementsAre("typing end", "typing start"));
    EXPECT_TRUE(AnimatorOf(customer).GetBool("Action"));
    EXPECT_FLOAT_EQ(RightHandOf(customer).positionWeight, 1.0f);

    // Back to the default: the typing hands come off the keyboard.
    customer.SetDefaultState();
    EXPECT_EQ(customer.ActionPerforming, Actions::Idle1);
    EXPECT_FLOAT_EQ(RightHandOf(customer).positionWeight, 0.0f);
}

TEST_F(ActionTriggerTest, StoppingWithOrWithoutTheAnimator) {
    StateIK& hands = MakeHandSet(customer, "Keyboard");
    typing.Ik = &hands;
    world.Step(kFrame);
    typing.SetAction();
    journal.clear();

    // The argument decides whether the animator is left alone: true fires the end event and
    // releases the hand, false also clears the animator's Action flag.
    typing.StopAction(true);
    EXPECT_TRUE(AnimatorOf(customer).GetBool("Action")) << "events only: the animator plays on";
    EXPECT_FLOAT_EQ(RightHandOf(customer).positionWeight, 0.0f);
    EXPECT_THAT(journal, ElementsAre("typing end"));

    typing.StopAction(false);
    EXPECT_FALSE(AnimatorOf(customer).GetBool("Action"));
    EXPECT_EQ(customer.CurrentTrigger.Get(), &typing) << "stopping leaves the current action named";
    EXPECT_EQ(customer.ActionPerforming, Actions::Typing);
}

TEST_F(ActionTriggerTest, AnActionWithASpotPinsTheCharacterThereForItsHoldThenLetsGo) {
    typing.TeleportPosition = &desk;
    world.Step(kFrame);
    EXPECT_FALSE(Ticking(typing));

    typing.SetAction();
    EXPECT_TRUE(Ticking(typing));
    EXPECT_FALSE(typing.PositionSet);
    // Pushed off the spot (by its animation, by anything) it is put back each frame...
    for (int frame = 0; frame < 24; ++frame) {
        // Moving the character away before every step makes each frame prove the hold afresh. The
        // 24 frames stay inside the 0.5 s hold.
        customer.transform().SetPosition({0.0f, 0.0f, 0.0f});
        world.Step(kFrame);
        ASSERT_TRUE(math::test::VecNear(customer.transform().Position(), desk.Position())) << "frame " << frame;
    }
    EXPECT_TRUE(math::test::SameRotation(customer.transform().Rotation(), desk.Rotation()));
    // ...stopping the action meanwhile does not end the hold...
    typing.StopAction(false);
    customer.transform().SetPosition({0.0f, 0.0f, 0.0f});
    world.Step(kFrame);
    EXPECT_TRUE(math::test::VecNear(customer.transform().Position(), desk.Position()));
    // ...which is over after 0.5 s: it leaves the per-frame list and lets go.
    Run(0.06f);
    EXPECT_TRUE(typing.PositionSet);
    EXPECT_FALSE(Ticking(typing));
    customer.transform().SetPosition({0.0f, 0.0f, 0.0f});
    world.Step(kFrame);
    EXPECT_TRUE(math::test::VecNear(customer.transform().Position(), glm::vec3(0.0f)));
}

TEST_F(ActionTriggerTest, StartedAgainWhileHoldingItHoldsAfreshOnOneRegistration) {
    typing.TeleportPosition = &desk;
    world.Step(kFrame);
    typing.SetAction();
    for (int frame = 0; frame < 20; ++frame) world.Step(kFrame);
    typing.SetAction();
    // A second registration would tick the action twice a frame, and 0.46 s would then count as
    // 0.92 s, past the 0.5 s hold. The restart also has to zero the timer, or the time already
    // held would shorten it.
    EXPECT_EQ(gm->m_TickUpdate.size(), 1u);
    EXPECT_FLOAT_EQ(typing.timer, 0.0f);
    // A full hold from the second start; a doubled tick would have counted twice as fast.
    Run(0.46f);
    EXPECT_FALSE(typing.PositionSet);
    Run(0.06f);
    EXPECT_TRUE(typing.PositionSet);
    EXPECT_TRUE(gm->m_TickUpdate.empty());
}

TEST_F(ActionTriggerTest, WithNoHoldTheCharacterIsPlacedOnceOnTheNextTick) {
    typing.TeleportPosition = &desk;
    typing.positionSetTimer = 0.0f;
    world.Step(kFrame);
    typing.SetAction();
    EXPECT_TRUE(math::test::VecNear(customer.transform().Position(), glm::vec3(0.0f))) << "not before the tick";
    // The tick has to place the character before it finds the hold over, or a hold of zero would
    // never place it.
    world.Step(kFrame);
    EXPECT_TRUE(math::test::VecNear(customer.transform().Position(), desk.Position()));
    EXPECT_FALSE(Ticking(typing));
}

TEST_F(ActionTriggerTest, AnActionWithoutItsCharacterOrWithoutASpotAsksForNoFrames) {
    world.Step(kFrame);
    typing.SetAction();
    EXPECT_FALSE(Ticking(typing)) << "no spot to hold the character on";
    ActionTrigger& stray = MakeAction(customer, Actions::ButtonPush, "stray");
    stray.Behavior = nullptr;
    stray.TeleportPosition = &desk;
    stray.SetAction();
    EXPECT_FALSE(Ticking(stray));
    // The stray action has no character, so it fires no start event and does not end the typing
    // action.
    EXPECT_THAT(journal, ElementsAre("idle start", "idle end", "typing start"));
}

TEST_F(ActionTriggerTest, ACharacterWithoutADefaultStartsIdle) {
    // Cleared before the first step, which would otherwise start the idle action.
    customer.DefaultAction = nullptr;
    world.Step(kFrame);
    EXPECT_EQ(customer.ActionPerforming, Actions::None);
    EXPECT_FALSE(customer.CurrentTrigger);
    EXPECT_FALSE(AnimatorOf(customer).GetBool("Action"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(ActionTriggerTest, LookAtTurnsAboutTheVerticalOnly) {
    world.Step(kFrame);
    Transform& shelf = world.CreateObject("Shelf").transform();
    // Flattened, the direction (3, 2.5, 3) becomes (3, 0, 3), the same heading as (1, 0, 1); the
    // height must not tilt the character.
    shelf.SetPosition({3.0f, 2.5f, 3.0f});  // up and to the right
    for (int frame = 0; frame < 200; ++frame) {
        // LookAt turns part of the way per call, so it is repeated until the heading has settled.
        customer.LookAt(&shelf, 5.0f);
        world.Step(kFrame);
    }
    const glm::quat r = customer.transform().Rotation();
    EXPECT_NEAR(glm::length(r), 1.0f, 1e-5f);
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.z, 0.0f, 1e-5f);
    EXPECT_TRUE(math::test::VecNear(customer.transform().Forward(), glm::normalize(glm::vec3(1, 0, 1)), 1e-3f));
    customer.LookAt(nullptr, 5.0f);  // nothing to look at: nothing happens
    EXPECT_TRUE(math::test::SameRotation(customer.transform().Rotation(), r));
}

}  // namespace
}  // namespace spn::game::test
