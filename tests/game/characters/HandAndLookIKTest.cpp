/*
 * Checks three ways a character's body is steered by IK. A hand set puts hands on targets and
 * gives the hand posers their poses in one call, either directly, through being enabled, or
 * through the action that owns it. The player's hand handler instead moves the weight of the shown
 * avatar's right hand a little per call, and the look-at handler fades its weight frame by frame
 * from the camera's angle. The tests mostly read effector weights, targets and poser state rather
 * than bone positions, so they need no skeleton.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotations.hpp"
#include "game/characters/IkHandler.hpp"
#include "game/characters/LookAtIKHandler.hpp"
#include "game/characters/StateIK.hpp"
#include "game/core/SettingsKeys.hpp"
#include "packages/ik/LookAtIK.hpp"
#include "tests/game/characters/CharacterKit.hpp"

namespace spn::game::test {
namespace {

class StateIKTest : public CharacterFixture {
protected:
    // MakeHandSet fills in the right hand only, so the left target, poser and pose are added here
    // to let one SetIk call be checked on both hands.
    StateIKTest() : welder(MakeCharacter("Welder")), ik(MakeHandSet(welder, "Torch")) {
        ik.LeftHand = &world.CreateObject("Torch Left").transform();
        ik.LeftHandPoser = &world.CreateObject("Left Hand", &welder.transform()).AddComponent<HandPoser>();
        ik.LeftHandPoseTransForm = &world.CreateObject("Left Grip").transform();
    }
    IKEffector& Left() { return welder.gameObject().GetComponent<FullBodyIK>()->leftHandEffector; }
    IKEffector& Right() { return RightHandOf(welder); }

    HumanoidBehavior& welder;
    StateIK& ik;
};

TEST_F(StateIKTest, OnPutsTheHandsOnTheirTargetsAndPosesOffLetsThemGo) {
    // An odd starting value that neither on nor off would produce, so it proves the rotation
    // weight is left untouched through both calls below.
    Right().rotationWeight = 0.4f;
    ik.SetIk(true);
    EXPECT_EQ(Right().target.Get(), ik.RightHand.Get());
    EXPECT_EQ(Left().target.Get(), ik.LeftHand.Get());
    EXPECT_FLOAT_EQ(Right().positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(Left().positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(Right().rotationWeight, 0.4f) << "rotation is not switched by default";
    EXPECT_EQ(ik.RightHandPoser->poseRoot.Get(), ik.RightHandPoseTransfrom.Get());
    EXPECT_EQ(ik.LeftHandPoser->poseRoot.Get(), ik.LeftHandPoseTransForm.Get());
    EXPECT_TRUE(ik.RightHandPoser->enabled());

    ik.SetIk(false);
    EXPECT_EQ(Right().target.Get(), ik.RightHand.Get()) << "targets are assigned either way";
    EXPECT_FLOAT_EQ(Right().positionWeight, 0.0f);
    EXPECT_FLOAT_EQ(Right().rotationWeight, 0.4f);
    EXPECT_FALSE(ik.RightHandPoser->poseRoot);
    EXPECT_FALSE(ik.LeftHandPoser->enabled());

    // The position weight is still 0 from the call before, so it staying 0 shows the position
    // switch is respected, while rotation now goes from 0.4 to 1.
    ik.EffectPostion = false;
    ik.EffectRotation = true;
    ik.SetIk(true);
    EXPECT_FLOAT_EQ(Right().positionWeight, 0.0f);
    EXPECT_FLOAT_EQ(Right().rotationWeight, 1.0f);
}

TEST_F(StateIKTest, APoserAloneTouchesNoEffectorAndASetWithoutItsBodyStillPoses) {
    // Without hand targets the effectors are skipped entirely, yet the posers still get their
    // pose: the two halves of a set work independently.
    ik.RightHand = nullptr;
    ik.LeftHand = nullptr;
    ik.SetIk(true);
    EXPECT_FALSE(Right().target);
    EXPECT_FLOAT_EQ(Right().positionWeight, 0.0f);
    EXPECT_TRUE(ik.RightHandPoser->poseRoot);

    StateIK& loose = MakeHandSet(welder, "Loose");
    loose.Body = nullptr;
    loose.SetIk(true);  // hands named but no body to move them: the poses alone
    EXPECT_TRUE(loose.RightHandPoser->poseRoot);
}

TEST_F(StateIKTest, EnablingSwitchesTheSetOnlyWhenNoActionHandlesIt) {
    // Switched off first so that enabling is a real change; by default the set leaves the hands to
    // its action.
    ik.SetEnabled(false);
    ik.SetEnabled(true);
    EXPECT_FLOAT_EQ(Right().positionWeight, 0.0f) << "left to its action";

    ik.HandleFromActionTrigger = false;
    ik.SetEnabled(false);
    ik.SetEnabled(true);
    EXPECT_FLOAT_EQ(Right().positionWeight, 1.0f);
    ik.SetEnabled(false);
    EXPECT_FLOAT_EQ(Right().positionWeight, 0.0f);
}

TEST_F(StateIKTest, AnActionSwitchesItsSetOnAndTheNextActionSwitchesItOff) {
    ActionTrigger& welding = MakeAction(welder, Actions::SitForWelding, "welding");
    ActionTrigger& idle = MakeAction(welder, Actions::Idle1, "idle");
    welding.Ik = &ik;
    world.Step(kFrame);
    welding.SetAction();
    EXPECT_FLOAT_EQ(Right().positionWeight, 1.0f);
    EXPECT_TRUE(ik.RightHandPoser->enabled());
    // The idle action has no IK set of its own, so the hand is released because the welding action
    // is being replaced, not because another set takes over.
    idle.SetAction();
    EXPECT_FLOAT_EQ(Right().positionWeight, 0.0f);
    EXPECT_FALSE(ik.RightHandPoser->enabled());
}

// The player root with two avatar variants, each with its own full-body IK.
class IkHandlerTest : public CharacterFixture {
protected:
    IkHandlerTest() {
        GameObject& player = world.CreateObject("Player");
        // The order of creation is the child order under the player, and the saved avatar index
        // picks by it: 0 is Male, 1 is Female.
        for (const char* name : {"Male", "Female"})
            avatars.push_back(&world.CreateObject(name, &player.transform()).AddComponent<FullBodyIK>());
        handler = &world.CreateObject("Screw").AddComponent<IkHandler>();
        handler->Player = &player;
        handler->Handtarget = &world.CreateObject("Grip").transform();
    }
    std::vector<FullBodyIK*> avatars;
    IkHandler* handler = nullptr;
};

TEST_F(IkHandlerTest, EachCallPullsTheShownAvatarsHandAStepTowardsTheTarget) {
    world.Step(kFrame);  // each step of the weight takes this frame's time
    handler->IkTarget();
    FullBodyIK& male = *avatars[0];
    EXPECT_EQ(male.rightHandEffector.target.Get(), handler->Handtarget.Get());
    // From weight 0, one call adds half of the frame's time. The weight therefore depends on how
    // often the caller calls, not on time passing alone.
    EXPECT_NEAR(male.rightHandEffector.positionWeight, 0.5f * kFrame, 1e-6f);
    for (int frame = 0; frame < 400; ++frame) {
        handler->IkTarget();
        world.Step(kFrame);
    }
    EXPECT_GT(male.rightHandEffector.positionWeight, 0.85f);

    // The player switches avatars: the next call finds the new one's IK.
    SetPref(keys::kActiveAvatar, 1);
    handler->IkTarget();
    // The body is looked up again on each call rather than kept from the first, otherwise the
    // hidden avatar's hand would go on being pulled.
    EXPECT_EQ(handler->Body.Get(), avatars[1]);
    EXPECT_GT(avatars[1]->rightHandEffector.positionWeight, 0.0f);

    // No avatar at the saved index: nothing to pull.
    SetPref(keys::kActiveAvatar, 5);
    handler->IkTarget();
    EXPECT_FALSE(handler->Body);
}

TEST_F(IkHandlerTest, ToggleLowersTheHandOneStepHalfASecondLater) {
    world.Step(kFrame);
    // Called once so that the handler has found the avatar's body before the toggle; the weight is
    // then set to 1 to leave room for lowering.
    handler->IkTarget();
    FullBodyIK& male = *avatars[0];
    male.rightHandEffector.positionWeight = 1.0f;
    handler->ToggleIkTarget();
    Run(0.4f);
    EXPECT_FLOAT_EQ(male.rightHandEffector.positionWeight, 1.0f);
    // 0.6 s have now passed since the toggle, beyond the half-second delay. Exactly one step is
    // gone, so the lowering does not repeat by itself.
    Run(0.2f);
    EXPECT_NEAR(male.rightHandEffector.positionWeight, 1.0f - 0.5f * kFrame, 1e-6f);
}

// A character facing +Z at the origin with its look-at IK, watched by a camera 2 m away.
class LookAtIKHandlerTest : public CharacterFixture {
protected:
    LookAtIKHandlerTest() {
        GameObject& character = world.CreateObject("Colleague");
        lookAt = &character.AddComponent<LookAtIK>();
        handler = &character.AddComponent<LookAtIKHandler>();
        cameraObject = &world.CreateObject("Camera");
        handler->camera = &cameraObject->AddComponent<Camera>();
        PlaceCamera(0.0f);
    }
    // At `degrees` from the character's forward direction, turning towards +X.
    void PlaceCamera(float degrees) {
        // The yaw turns a point 2 m ahead around the character: 0 gives (0, 0, 2), 90 gives (2, 0,
        // 0) and 180 gives (0, 0, -2).
        cameraObject->transform().SetPosition(math::Euler({0.0f, degrees, 0.0f}) * glm::vec3(0.0f, 0.0f, 2.0f));
    }

    LookAtIK* lookAt = nullptr;
    LookAtIKHandler* handler = nullptr;
    GameObject* cameraObject = nullptr;
};

TEST_F(LookAtIKHandlerTest, TheLookFadesInOverHalfASecondWhileTheCameraIsBehindAndOutInFront) {
    world.Step(kFrame);
    EXPECT_EQ(handler->LIK.Get(), lookAt);
    EXPECT_FALSE(handler->look);
    EXPECT_FLOAT_EQ(lookAt->weight, 0.0f);

    PlaceCamera(160.0f);
    Run(0.2f);
    EXPECT_TRUE(handler->look);
    // A full fade takes 0.5 s, so the weight moves by 2 a second: 0.2 s give 0.4. Another 0.4 s
    // would make 1.2, which is held at 1.
    EXPECT_NEAR(handler->w, 0.4f, 1e-4f);
    EXPECT_NEAR(lookAt->weight, 0.4f, 1e-4f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(lookAt->weight, 1.0f);

    PlaceCamera(-30.0f);  // in front again
    Run(0.1f);
    EXPECT_FALSE(handler->look);
    // The fade out starts from the current weight at the same rate: 1 - 2 * 0.1 = 0.8, and it
    // stops at 0.
    EXPECT_NEAR(lookAt->weight, 0.8f, 1e-4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(lookAt->weight, 0.0f);
}

TEST_F(LookAtIKHandlerTest, TheEdgeOfTheViewAngleCountsAsBehind) {
    world.Step(kFrame);
    for (float degrees : {75.0f, -75.0f}) {
        PlaceCamera(degrees);
        // One frame is enough because look is decided at once from the angle; only the weight
        // fades.
        world.Step(kFrame);
        EXPECT_TRUE(handler->look) << degrees;
    }
    PlaceCamera(74.5f);
    world.Step(kFrame);
    EXPECT_FALSE(handler->look);
}

TEST_F(LookAtIKHandlerTest, ItTicksOnlyWhileEnabled) {
    world.Step(kFrame);
    PlaceCamera(180.0f);
    handler->SetEnabled(false);
    Run(0.2f);
    EXPECT_FLOAT_EQ(handler->w, 0.0f);
    handler->SetEnabled(true);
    Run(0.2f);
    // The fade starts from 0 at its normal rate. Had re-enabling registered a second tick, 0.2 s
    // would have given 0.8 instead of 0.4.
    EXPECT_NEAR(handler->w, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace spn::game::test
