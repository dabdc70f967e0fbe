/*
 * Plays the player's movement through stick and key input on floors and crates built from boxes,
 * and checks standing, walking, turning, jumping and falling. A test lays its ground, sets the
 * stick, steps the world and then reads the result off the fixture's mechanics, rig, body and
 * controller. A stick value stays in force over the following frames, so one call drives a whole
 * run. Values that ease towards their target are read only after enough frames to settle.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/RigidbodyConstraints.hpp"
#include "game/core/ControllerInputManager.hpp"
#include "game/core/GroundMechanics.hpp"
#include "packages/ik/Grounder.hpp"
#include "packages/touchinput/TouchInput.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

class LocomotionTest : public GameFixture {
protected:
    // The player standing at the origin, facing +Z, on a floor whose top is at y = 0 and whose
    // far edge lies `floorEnd` metres ahead.
    void Stand(float floorEnd = 30.0f) {
        Load({[&] { MakeGameManager(); }});
        // With the default of 30 the centre is at z = 10 and the depth is 40, so the floor spans z
        // = -10 to 30. With 1 it spans -10 to 1. A height of 1 centred on y = -0.5 puts the top at
        // 0.
        Box("Floor", kGroundLayer, {0.0f, -0.5f, (floorEnd - 10.0f) / 2.0f}, {8.0f, 1.0f, floorEnd + 10.0f});
        Run(0.2f);
    }
    BoxCollider& Box(const char* name, int layer, glm::vec3 centre, glm::vec3 size) {
        GameObject& go = world.CreateObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(centre);
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    void Stick(float horizontal, float vertical) {
        TouchInput::SetAxis(world, "Horizontal", horizontal);
        TouchInput::SetAxis(world, "Vertical", vertical);
    }
    // A key pressed for one frame.
    void Press(KeyCode key) {
        world.input().QueueKey(key, true);
        world.Step(kFrame);
        // The release is queued after the step, so the step sees the key down. Queued before it,
        // press and release would fall into the same frame.
        world.input().QueueKey(key, false);
    }
    glm::vec3 Position() const { return rig->transform().Position(); }
    bool YFrozen() const { return HasAll(body->constraints, RigidbodyConstraints::FreezePositionY); }
};

TEST_F(LocomotionTest, ThePlayerStandsOnTheFloorHeldByTheGroundRays) {
    Stand();
    Run(1.0f);
    EXPECT_TRUE(mechanics->m_IsGrounded);
    EXPECT_TRUE(rig->GetBool("OnGround"));
    EXPECT_TRUE(rig->applyRootMotion);
    EXPECT_TRUE(YFrozen());
    // Holding the height must add to the rotation freeze, not replace it.
    EXPECT_TRUE(HasAll(body->constraints, RigidbodyConstraints::FreezeRotation));
    EXPECT_NEAR(Position().y, 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(Position()), 0.0f, 0.01f);
    EXPECT_NEAR(rig->GetFloat("Forward"), 0.0f, 1e-3f);
}

TEST_F(LocomotionTest, TheStickWalksThePlayerAndLeftShiftTogglesHalfSpeed) {
    Stand();
    Stick(0.0f, 1.0f);
    Run(1.0f);
    EXPECT_NEAR(mechanics->m_ForwardAmount, 1.0f, 1e-3f);
    EXPECT_NEAR(rig->GetFloat("Forward"), 1.0f, 0.02f);
    EXPECT_TRUE(rig->GetBool("CanMove"));
    // The first second lets the animator's value settle. The distance covered in the next one is
    // then the speed in metres per second.
    const float fullStart = Position().z;
    Run(1.0f);
    const float fullSpeed = Position().z - fullStart;
    EXPECT_NEAR(fullSpeed, 3.0f, 0.3f) << "the run clip's root motion carries the body";
    EXPECT_NEAR(Position().x, 0.0f, 0.01f);

    // One press switches the mode and it stays switched after the release, so the half speed lasts
    // until the second press below. Half the forward amount gives half the distance, 1.5 m instead
    // of 3.
    Press(KeyCode::LeftShift);
    EXPECT_FALSE(controller->m_Run);
    Run(1.0f);
    EXPECT_NEAR(mechanics->m_ForwardAmount, 0.5f, 1e-3f);
    EXPECT_NEAR(rig->GetFloat("Forward"), 0.5f, 0.02f);
    const float halfStart = Position().z;
    Run(1.0f);
    EXPECT_NEAR(Position().z - halfStart, 1.5f, 0.2f);

    Press(KeyCode::LeftShift);
    Run(1.0f);
    EXPECT_NEAR(mechanics->m_ForwardAmount, 1.0f, 1e-3f);
}

TEST_F(LocomotionTest, MovesAreRelativeToTheCameraHeading) {
    GameObject& view = world.CreateObject("View");
    view.transform().SetRotation(glm::quat(glm::radians(glm::vec3(30.0f, 90.0f, 0.0f))));  // looking down, towards +X
    Load({[&] { MakeGameManager(); }});
    controller->m_Cam = &view.transform();
    Box("Floor", kGroundLayer, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    Run(0.2f);
    Stick(0.0f, 1.0f);
    Run(1.5f);
    // Pitched 30 degrees down and turned 90, the view's forward is about (0.87, -0.5, 0). Dropping
    // the height and normalising the rest gives (1, 0, 0), so a camera looking down neither slows
    // the move nor points it into the floor.
    EXPECT_NEAR(glm::distance(controller->m_CamForward, glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    // A dot product above 0.95 puts the heading within about 18 degrees of +X, after a start
    // facing +Z.
    EXPECT_GT(glm::dot(rig->transform().Forward(), glm::vec3(1, 0, 0)), 0.95f);
    EXPECT_GT(Position().x, 1.0f);
    EXPECT_NEAR(Position().y, 0.0f, 0.01f);
}

TEST_F(LocomotionTest, WithoutControlThePlayerGetsNoMoveAndNoJump) {
    Stand();
    Stick(0.0f, 1.0f);
    Run(0.5f);
    // The stick stays pushed forward, so the stop that follows comes from the lost control and not
    // from a lack of input.
    gm->SetControlls(false);
    Run(1.0f);
    EXPECT_NEAR(rig->GetFloat("Forward"), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mechanics->m_ForwardAmount, 0.0f);
    const glm::vec3 stopped = Position();
    Press(KeyCode::Space);
    Run(1.0f);
    EXPECT_NEAR(glm::distance(Position(), stopped), 0.0f, 0.02f);
    EXPECT_TRUE(mechanics->m_IsGrounded);
}

TEST_F(LocomotionTest, AnObstacleAheadStopsTheForwardAmountButNotTheTurning) {
    Stand();
    Box("Crate", kObstacleLayer, {0.0f, 1.0f, 0.9f}, {4.0f, 2.0f, 1.0f});  // its face 0.4 m ahead
    Stick(0.0f, 1.0f);
    Run(1.0f);
    EXPECT_FALSE(mechanics->CanMoveForward);
    EXPECT_FALSE(rig->GetBool("CanMove"));
    EXPECT_FLOAT_EQ(mechanics->m_ForwardAmount, 0.0f);
    EXPECT_NEAR(rig->GetFloat("Forward"), 0.0f, 1e-3f);
    // The player may creep a little while the crate is being detected, but must stop well short of
    // its face.
    EXPECT_LT(Position().z, 0.2f);

    Stick(1.0f, 0.0f);
    Run(0.5f);
    // Below 0.5 means turned more than 60 degrees away from +Z. The check after it makes sure the
    // turn went towards +X.
    EXPECT_LT(glm::dot(rig->transform().Forward(), glm::vec3(0, 0, 1)), 0.5f) << "it turns on the spot";
    EXPECT_GT(glm::dot(rig->transform().Forward(), glm::vec3(1, 0, 0)), 0.5f);
}

TEST_F(LocomotionTest, WalkingOffALedgeFallsWithDoubledGravity) {
    Stand(1.0f);
    body->mass = 60.0f;  // the gameplay rig's: the doubled fall must not depend on it
    Stick(0.0f, 1.0f);
    int frames = 0;
    // Stops on the frame that loses the ground. The cap turns a player that never falls into a
    // failed assertion instead of an endless loop.
    while (mechanics->m_IsGrounded && frames < 200) {
        world.Step(kFrame);
        ++frames;
    }
    ASSERT_FALSE(mechanics->m_IsGrounded);
    EXPECT_GT(Position().z, 1.0f);
    EXPECT_FALSE(YFrozen());
    EXPECT_FALSE(rig->applyRootMotion);
    EXPECT_FALSE(rig->GetBool("OnGround"));

    const float fallStart = body->velocity().y;
    Run(0.3f);
    // The change over 0.3 s should be about -5.9 m/s. Plain gravity would give about -2.9, far
    // outside the tolerance. Measuring from fallStart leaves out the speed gained before the loop
    // ended.
    EXPECT_NEAR(body->velocity().y - fallStart, -2.0f * 9.81f * 0.3f, 0.6f);
    EXPECT_LT(rig->GetFloat("JumpHeight"), -0.3f);
    EXPECT_LT(Position().y, -0.3f);
}

TEST_F(LocomotionTest, AJumpFromTheGroundedStateRisesAndLandsAgain) {
    Stand();
    Press(KeyCode::Space);
    EXPECT_FALSE(mechanics->m_IsGrounded);
    EXPECT_FALSE(YFrozen());
    Run(0.3f);
    EXPECT_GT(Position().y, 1.5f);
    EXPECT_FALSE(mechanics->m_IsGrounded);
    EXPECT_GT(rig->GetFloat("JumpHeight"), 0.0f);
    Run(2.0f);
    EXPECT_TRUE(mechanics->m_IsGrounded);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    EXPECT_TRUE(YFrozen());
    // A length left altered by the jump would change every later ground check.
    EXPECT_NEAR(mechanics->m_GroundCheckDistance, 0.2f, 1e-6f) << "the ground check is back to its length";
}

TEST_F(LocomotionTest, AJumpIsTakenOnlyInTheGroundedState) {
    Stand();
    rig->Play("Busy");
    world.Step(kFrame);
    // Without this check, a state that was never entered would make the refused jump below prove
    // nothing.
    ASSERT_TRUE(rig->GetCurrentAnimatorStateInfo(0).IsName("Busy"));
    Press(KeyCode::Space);
    Run(0.3f);
    EXPECT_TRUE(mechanics->m_IsGrounded);
    EXPECT_NEAR(Position().y, 0.0f, 0.01f);

    // The same key press works once the state is back, which shows that the state alone refused
    // the first one.
    rig->Play("Grounded");
    world.Step(kFrame);
    Press(KeyCode::Space);
    Run(0.3f);
    EXPECT_GT(Position().y, 1.5f);
}

TEST_F(LocomotionTest, TheShownAvatarsFootPlacementEasesInOnTheGroundAndPartlyOutInTheAir) {
    std::vector<Grounder*> grounders;
    Load({[&] {
        MakeGameManager();
        for (GameObject* variant : variants) {
            grounders.push_back(&variant->AddComponent<Grounder>());
            // Starting from zero makes the easing measurable, and lets the hidden avatar's weight
            // show whether anything touched it.
            grounders.back()->weight = 0.0f;
        }
    }});
    Box("Floor", kGroundLayer, {0.0f, -0.5f, -4.5f}, {8.0f, 1.0f, 11.0f});  // ends 1 m ahead
    Run(0.2f);
    // 0.2 s at two units a second gives 0.4. A further 0.5 s would reach 1.4, so the next check
    // also shows the stop at 1.
    EXPECT_NEAR(grounders[0]->weight, 0.4f, 0.03f) << "two units a second towards 1";
    EXPECT_FLOAT_EQ(grounders[1]->weight, 0.0f) << "the hidden avatar's is left alone";
    Run(0.5f);
    EXPECT_FLOAT_EQ(grounders[0]->weight, 1.0f);

    Stick(0.0f, 1.0f);
    for (int frames = 0; mechanics->m_IsGrounded && frames < 200; ++frames) world.Step(kFrame);
    Run(0.1f);
    // In the air the weight falls from 1 at the same rate, to 0.8 after 0.1 s. Another 0.5 s would
    // take it below zero, but it stops at 0.5.
    EXPECT_NEAR(grounders[0]->weight, 0.8f, 0.05f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(grounders[0]->weight, 0.5f);
}

}  // namespace
}  // namespace spn::game::test
