/*
 * Follows a camera shot through its course: Focus() raises it, holds it for its time, puts the end
 * blend in place, lowers it and hands control back, unless the end is manual and FocusEnd() has to
 * be called. Play() builds the scene, and the tests then let stretches of time pass with Run() and
 * compare camera, HUD, player control and events. The times are chosen to fall on either side of a
 * change, so altering a delay means adding up the stretches again.
 */
#include "game/camera/CameraFocus.hpp"

#include <gtest/gtest.h>

#include "packages/vcam/VirtualCamera.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

class CameraFocusTest : public GameFixture {
protected:
    // The framework and one shot looking at a wheel; `dress` sets the shot's fields before it wakes.
    void Play(const std::function<void(CameraFocus&)>& dress = {}) {
        Load({[&] { MakeGameManager(); }, [&] { MakeCameraManager(); }, [&] { MakeHud(); },
              [&] {
                  GameObject& wheel = world.CreateObject("Wheel");
                  wheel.transform().SetPosition({2.0f, 0.4f, 3.0f});
                  GameObject& shotObject = world.CreateObject("Wheel Shot");
                  shotObject.transform().SetPosition({4.0f, 1.0f, 0.0f});
                  shot = &shotObject.AddComponent<VirtualCamera>();
                  // The resting priority, which Lowered() expects to find again after the shot.
                  shot->Priority = 0;
                  shot->LookAt = &wheel.transform();
                  focus = &world.CreateObject("Focus").AddComponent<CameraFocus>();
                  focus->VirtualCameraFocus = shot;
                  // A different style at each end, so the brain's default blend alone tells which
                  // of the two is set.
                  focus->BlendModeStart = CameraBlendDefinition::Linear(1.0f);
                  focus->BlendModeEnd = CameraBlendDefinition::Cut();
                  started.Listen(focus->On_VirtualCameraFocus_Start);
                  ended.Listen(focus->On_VirtualCameraFocus_End);
                  // Runs last, so a test can override the defaults above; an empty std::function
                  // has to be skipped, as calling it throws.
                  if (dress) dress(*focus);
              }});
        body->isKinematic = true;
        world.Step(kFrame);
    }
    // Raised and Lowered each ask for both the object's state and the priority, so a shot changed
    // in only one of them satisfies neither.
    bool Raised() const { return shot->gameObject().activeSelf() && shot->Priority == focus->Priority; }
    bool Lowered() const { return !shot->gameObject().activeSelf() && shot->Priority == 0; }
    bool HudHidden() const { return hud->isFocus; }

    VirtualCamera* shot = nullptr;
    CameraFocus* focus = nullptr;
    EventCount started;
    EventCount ended;
};

// With the default times the stretches add up to 0.1, 4.9, 5.06 and 5.26 s. The end blend is set
// between the second and the third, and the shot goes between the third and the last.
TEST_F(CameraFocusTest, AShotRaisesHoldsAndLowersItsCameraAndHandsControlBack) {
    Play();
    EXPECT_TRUE(Lowered()) << "no shot is live until Focus()";
    EXPECT_EQ(brain->ActiveVirtualCamera(), freeLook);

    focus->Focus();
    Run(0.1f);
    EXPECT_TRUE(Raised());
    EXPECT_EQ(brain->ActiveVirtualCamera(), shot);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveBlend()->definition.style, CameraBlendStyle::Linear);
    EXPECT_TRUE(HudHidden());
    EXPECT_FALSE(controller->CanControl);
    EXPECT_EQ(started.calls, 1);

    Run(4.8f);  // 4.9 s in: still holding
    EXPECT_TRUE(Raised());
    EXPECT_EQ(brain->m_DefaultBlend.style, CameraBlendStyle::Linear);
    Run(0.16f);  // the hold is over: the end blend is set a tenth of a second before the shot goes
    EXPECT_EQ(brain->m_DefaultBlend.style, CameraBlendStyle::Cut);
    EXPECT_TRUE(Raised());
    EXPECT_EQ(ended.calls, 0);
    Run(0.2f);
    EXPECT_TRUE(Lowered());
    EXPECT_EQ(brain->ActiveVirtualCamera(), freeLook);
    EXPECT_EQ(ended.calls, 1);
    EXPECT_FALSE(HudHidden());
    EXPECT_TRUE(controller->CanControl);
    EXPECT_TRUE(focus->gameObject().activeSelf());
    EXPECT_EQ(started.calls, 1);
    EXPECT_EQ(cameras->CameraAnimators.size(), 1u) << "a shot without an animator is not shaken";
}

// FocusEnd() lowers the camera at once, but the end event and the control wait for EndEventDelay:
// nothing at 0.4 s, both done at 0.6 s.
TEST_F(CameraFocusTest, AManualEndWaitsForFocusEndThenSwitchesTheShotOff) {
    Play([](CameraFocus& f) {
        f.EndManually = true;
        f.FocusTimer = 1.0f;
        f.EndEventDelay = 0.5f;
    });
    focus->Focus();
    Run(3.0f);
    EXPECT_TRUE(Raised()) << "the shot stays up after its time";
    EXPECT_TRUE(HudHidden());
    EXPECT_FALSE(controller->CanControl);
    EXPECT_EQ(brain->m_DefaultBlend.style, CameraBlendStyle::Cut) << "the end blend waits ready";

    focus->FocusEnd();
    EXPECT_TRUE(Lowered());
    Run(0.4f);
    EXPECT_EQ(ended.calls, 0);
    EXPECT_FALSE(controller->CanControl);
    Run(0.2f);
    EXPECT_EQ(ended.calls, 1);
    EXPECT_TRUE(controller->CanControl);
    EXPECT_FALSE(HudHidden());
    EXPECT_FALSE(focus->gameObject().activeSelf()) << "DisableAtEnd switches the focus object off";
}

TEST_F(CameraFocusTest, TheControlFlagsSayWhatTheShotDoesAtEachEnd) {
    struct Case {
        bool offControls, onControls;
        bool controlDuring, controlAfter;
    };
    const Case cases[] = {
        {true, true, false, true},
        // Starting the shot gives control and shows the HUD even when they were off before it.
        {false, true, true, true},
        // Nothing gives control back after the shot: a later one has to.
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "OffControls " << c.offControls << ", OnControls " << c.onControls);
        // The rows share a world, so the scene of the row before is cleared first. The loop runs
        // over a copy of the roots, as destroying objects can change the list it would be walking.
        for (Transform* root : std::vector<Transform*>(world.Roots())) world.Destroy(root->gameObject());
        world.DestroyPendingNow();
        Play([&](CameraFocus& f) {
            f.OffControls = c.offControls;
            f.OnControls = c.onControls;
            f.FocusTimer = 1.0f;
        });
        // Hides the HUD beforehand, so that seeing it during the second row is the shot's doing.
        hud->Focus(true);
        focus->Focus();
        Run(0.5f);
        EXPECT_EQ(controller->CanControl, c.controlDuring);
        EXPECT_EQ(HudHidden(), !c.controlDuring);
        // 1.5 s in all, past the hold of 1 s and the tenth of a second after it.
        Run(1.0f);
        EXPECT_TRUE(Lowered());
        EXPECT_EQ(controller->CanControl, c.controlAfter);
        EXPECT_EQ(HudHidden(), !c.controlAfter);
    }
}

TEST_F(CameraFocusTest, AShotCanFollowThePlayerAndShakesWithTheRigWhenItHasAnAnimator) {
    Play([&](CameraFocus& f) {
        f.FollowPlayer = true;
        f.LookAtPlayer = true;
        f.StartDelay = 1.0f;
        f.VirtualCameraFocus->gameObject().AddComponent<Animator>();
    });
    focus->Focus();
    // The shot's animator joins the rig's at the call itself, a second before the camera is
    // raised.
    EXPECT_EQ(cameras->CameraAnimators.size(), 2u);
    Run(0.5f);
    EXPECT_TRUE(Lowered()) << "raised only after the start delay";
    Run(0.6f);
    EXPECT_TRUE(Raised());
    // Replaces the wheel that Play() had set as the LookAt.
    EXPECT_EQ(shot->Follow.Get(), &rig->transform());
    EXPECT_EQ(shot->LookAt.Get(), &rig->transform());

    // A shot without its camera does nothing at all.
    focus->VirtualCameraFocus = nullptr;
    const int before = started.calls;
    focus->Focus();
    focus->FocusEnd();
    Run(0.1f);
    EXPECT_EQ(started.calls, before);
    EXPECT_TRUE(focus->gameObject().activeSelf());
}

}  // namespace
}  // namespace spn::game::test
