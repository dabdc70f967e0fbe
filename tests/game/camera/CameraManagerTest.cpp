/*
 * Runs the gameplay scene frame by frame and checks how the camera manager feeds the free-look rig
 * and sets up the brain's blends. Play comes first in a test, because it loads the scene that the
 * rest works on. Mouse and touch events are queued on the world's input and take effect in the
 * next Step, where the manager turns them into the rig's two axis input values, and the rig turns
 * its heading from those. Shakes, blends and fixed headings are asked for by direct calls on the
 * manager.
 */
#include "game/camera/CameraManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "packages/vcam/VirtualCamera.hpp"
#include "tests/engine/ui/UiTestKit.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

class CameraManagerTest : public GameFixture {
protected:
    // The platform flag is set before the load, so start-up code already sees it; the phone test
    // relies on this when it asserts gm->Mobile.
    void Play(bool mobile) {
        world.recordingPlatform().mobile = mobile;
        LoadGameplay();
        body->isKinematic = true;
        world.Step(kFrame);
    }
    glm::vec2 Inputs() const { return {freeLook->m_XAxis.m_InputAxisValue, freeLook->m_YAxis.m_InputAxisValue}; }
    void Touch(int finger, glm::vec2 at, TouchPhase phase) { world.input().QueueTouch(finger, at, phase); }
    // A finger that has just landed at `from` and now moves to `to`.
    void Drag(int finger, glm::vec2 from, glm::vec2 to) {
        // The landing gets a frame of its own, so the move has a position to be measured from. The
        // move stays queued for the caller's next Step, which lets a test add other fingers to the
        // same frame.
        Touch(finger, from, TouchPhase::Began);
        world.Step(kFrame);
        Touch(finger, to, TouchPhase::Moved);
    }
};

MATCHER_P2(Near2, x, y, "") { return std::abs(arg.x - x) < 1e-4f && std::abs(arg.y - y) < 1e-4f; }

TEST_F(CameraManagerTest, InitSetsUpTheRigTheCameraAndTheBrain) {
    Play(false);
    EXPECT_EQ(cameras->gameManager.Get(), gm);
    EXPECT_EQ(cameras->camera.Get(), camera);
    EXPECT_EQ(cameras->Controller.Get(), controller);
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_FLOAT_EQ(camera->layerCullDistances[layer], layer == 11 ? 35.0f : 0.0f) << "layer " << layer;
    EXPECT_TRUE(freeLook->m_XAxis.m_InputAxisName.empty());
    EXPECT_TRUE(freeLook->m_YAxis.m_InputAxisName.empty());
    EXPECT_EQ(brain->m_DefaultBlend.style, CameraBlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain->m_DefaultBlend.time, 2.0f);
    EXPECT_EQ(brain->m_UpdateMethod, BrainUpdateMethod::FixedUpdate);

    // The rig reads no mouse of its own: without the middle button nothing turns it.
    const float heading = freeLook->m_XAxis.Value;
    world.input().QueueMouseMove({100.0f, 100.0f});
    world.Step(kFrame);
    // A jump of 200 by 100 pixels would read as 20 and 10 at 0.1 per pixel, so zeros show that it
    // was ignored.
    world.input().QueueMouseMove({300.0f, 200.0f});
    Run(0.2f);
    EXPECT_THAT(Inputs(), Near2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(freeLook->m_XAxis.Value, heading);
}

TEST_F(CameraManagerTest, OnTheDesktopTheMiddleButtonDragTurnsTheRig) {
    Play(false);
    const float heading = freeLook->m_XAxis.Value;
    world.input().QueueMouseMove({100.0f, 100.0f});
    world.input().QueueMouseButton(2, true);
    world.Step(kFrame);
    world.input().QueueMouseMove({130.0f, 110.0f});
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(3.0f, 1.0f)) << "the mouse axes: 0.1 per pixel";
    Run(0.1f);
    EXPECT_NE(freeLook->m_XAxis.Value, heading);

    // Taking control away clears the inputs in the same frame, whatever is held.
    world.input().QueueMouseMove({160.0f, 120.0f});
    // The button is still down and the queued move of 30 by 10 pixels would give 3 and 1 again, so
    // the zeros come from the lost control alone.
    gm->SetControlls(false);
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(0.0f, 0.0f));
    gm->SetControlls(true);

    world.input().QueueMouseButton(2, false);
    world.input().QueueMouseMove({200.0f, 150.0f});
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(0.0f, 0.0f));
}

TEST_F(CameraManagerTest, OnAPhoneADragRightOfTheControlsTurnsTheRigUntilTheFingerLifts) {
    Play(true);
    ASSERT_TRUE(gm->Mobile);
    // 1280 pixels wide: drags count right of x = 512.
    Drag(0, {800.0f, 300.0f}, {820.0f, 310.0f});
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(2.0f, 1.0f));
    // No touch event arrives in this frame. The last values are kept rather than cleared, so a
    // finger held still goes on turning the rig.
    world.Step(kFrame);  // resting still
    EXPECT_THAT(Inputs(), Near2(2.0f, 1.0f));

    // A drag on the line or left of it changes nothing.
    Drag(1, {300.0f, 300.0f}, {512.0f, 330.0f});
    // The finger stops exactly on 512, and the limit itself does not count. Its 212 by 30 pixels
    // would have read 21.2 and 3.
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(2.0f, 1.0f));

    // Two fingers dragging on the right: the later one wins.
    Touch(0, {830.0f, 300.0f}, TouchPhase::Moved);
    Drag(2, {900.0f, 300.0f}, {880.0f, 340.0f});
    // Finger 0 moves 20 by 0 pixels and finger 2 moves -20 by 40 in the same frame. Finger 2 wins
    // although its move was queued first, so the order of queueing does not decide.
    Touch(0, {850.0f, 300.0f}, TouchPhase::Moved);
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(-2.0f, 4.0f));

    Touch(2, {880.0f, 340.0f}, TouchPhase::Ended);
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(0.0f, 0.0f));

    Touch(0, {870.0f, 320.0f}, TouchPhase::Moved);
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(2.0f, 2.0f));
    // Resting fingers would keep 2 and 2, so the zeros show that losing control clears held values
    // too.
    gm->SetControlls(false);
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(0.0f, 0.0f));
}

TEST_F(CameraManagerTest, TouchesOverTheHudAreSkipped) {
    Play(true);
    GameObject& canvas = spn::test::MakeCanvas(world, "Controls Canvas");
    spn::test::MakeImage(world, "Panel", canvas, {400.0f, 0.0f}, {400.0f, 720.0f});  // x 840 to 1240
    world.Step(kFrame);

    Drag(0, {700.0f, 300.0f}, {710.0f, 320.0f});
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(1.0f, 2.0f));

    Drag(1, {1000.0f, 300.0f}, {1040.0f, 300.0f});
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(1.0f, 2.0f)) << "a drag over the HUD does not turn the camera";
    // A lift over the HUD is skipped like a drag there, so it does not clear the inputs as a lift
    // elsewhere does.
    Touch(1, {1040.0f, 300.0f}, TouchPhase::Ended);
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(1.0f, 2.0f));

    // The first finger slides onto the HUD and lifts there: skipped, so the inputs stay until a
    // frame without touches clears them.
    Touch(0, {1000.0f, 320.0f}, TouchPhase::Moved);
    world.Step(kFrame);
    Touch(0, {1000.0f, 320.0f}, TouchPhase::Ended);
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(1.0f, 2.0f));
    world.Step(kFrame);
    EXPECT_THAT(Inputs(), Near2(0.0f, 0.0f));
}

TEST_F(CameraManagerTest, ShakePlaysHitCameraOnEveryRegisteredAnimator) {
    Play(false);
    GameObject& prop = world.CreateObject("HandCamera");
    Animator& second = prop.AddComponent<Animator>();
    second.controller = assets.Load<AnimatorController>("game/camera.controller.json");
    cameras->AddCameraAnimator(&second);
    cameras->AddCameraAnimator(&second);
    cameras->AddCameraAnimator(freeLookAnimator);
    ASSERT_EQ(cameras->CameraAnimators.size(), 2u);
    world.Step(kFrame);
    EXPECT_TRUE(second.GetCurrentAnimatorStateInfo(0).IsName("Rest"));

    cameras->Shake();
    world.Step(kFrame);
    EXPECT_TRUE(freeLookAnimator->GetCurrentAnimatorStateInfo(0).IsName("HitCamera"));
    EXPECT_TRUE(second.GetCurrentAnimatorStateInfo(0).IsName("HitCamera"));

    // An animator that has gone is passed over.
    world.Destroy(prop);
    world.Step(kFrame);
    cameras->Shake();
    world.Step(kFrame);
}

TEST_F(CameraManagerTest, BlendsAndTimingOfTheBrain) {
    Play(false);
    VirtualCamera& focus = world.CreateObject("Focus").AddComponent<VirtualCamera>();
    focus.Priority = 5;
    focus.transform().SetPosition({0.0f, 2.0f, -5.0f});
    Run(0.1f);
    ASSERT_EQ(brain->ActiveVirtualCamera(), freeLook);

    // The blend is chosen before the priority changes, so it is in place when the brain notices
    // the switch. Despite the method's name the style is EaseInOut. After 0.1 s the 1 s blend
    // still runs; 1.1 s is past its end.
    cameras->EaseIn(1.0f);
    focus.Priority = 11;
    Run(0.1f);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveBlend()->definition.style, CameraBlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration(), 1.0f);
    Run(1.0f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), &focus);

    cameras->Cut();
    focus.Priority = 5;
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), freeLook);
    EXPECT_FALSE(brain->IsBlending());

    cameras->BlendModeChange(CameraBlendDefinition::Linear(0.5f));
    EXPECT_EQ(brain->m_DefaultBlend.style, CameraBlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain->m_DefaultBlend.time, 0.5f);

    // The brain starts on FixedUpdate, so Smart goes first; otherwise Fixed would pass without
    // changing anything.
    cameras->Smart();
    EXPECT_EQ(brain->m_UpdateMethod, BrainUpdateMethod::SmartUpdate);
    cameras->Fixed();
    EXPECT_EQ(brain->m_UpdateMethod, BrainUpdateMethod::FixedUpdate);
}

TEST_F(CameraManagerTest, RotateToSetsTheHeadingAtOnce) {
    Play(false);
    cameras->CameraRotateTo(90.0f);
    EXPECT_FLOAT_EQ(freeLook->m_XAxis.Value, 90.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(freeLook->m_XAxis.Value, 90.0f);
    // The rig wraps the heading in a later frame, 200 - 360 = -160, so this value is read after
    // some frames and not at once.
    cameras->CameraRotateTo(200.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(freeLook->m_XAxis.Value, -160.0f) << "the rig's wrap applies afterwards";

    GameObject& target = world.CreateObject("Car");
    cameras->SetTarget(&target.transform());
    EXPECT_EQ(cameras->Target.Get(), &target.transform());
}

}  // namespace
}  // namespace spn::game::test
