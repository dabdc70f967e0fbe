/*
 * Drives on-screen controls from a scene file with queued touches and checks what game code would
 * read from them. Finger queues one touch event and steps one frame, in which the control under it
 * reacts. Axes and buttons reach InputProbe in the frame after that, hence the NextFrame calls
 * before those checks. The pointer is different: a touch shows up as a mouse press and position in
 * the very frame it arrives, so its tests read the probe right after Finger.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "packages/touchinput/Joystick.hpp"
#include "packages/touchinput/TouchButton.hpp"
#include "packages/touchinput/TouchInput.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::touchinput_test {
namespace {

using math::test::VecNear;

// Control centres in pixels of the 1280 by 720 screen set up below; they have to match the layout
// in controls.json, or the fingers miss.
const glm::vec2 kStick{150, 150};
const glm::vec2 kJump{1130, 150};
const glm::vec2 kRun{980, 150};

// What game code reads in its Update, frame by frame.
class InputProbe final : public Component {
public:
    glm::vec2 axes{0.0f};
    bool jumpDown = false, jumpHeld = false, jumpUp = false, shiftDown = false, pointerDown = false;
    glm::vec3 pointer{0.0f};
    void Update() override {
        // Each value is overwritten every frame, so a one-frame press is lost unless a test reads
        // it before the next step.
        axes = {TouchInput::GetAxis(world(), "Horizontal"), TouchInput::GetAxis(world(), "Vertical")};
        jumpDown = TouchInput::GetButtonDown(world(), "Jump");
        jumpHeld = TouchInput::GetButton(world(), "Jump");
        jumpUp = TouchInput::GetButtonUp(world(), "Jump");
        shiftDown = TouchInput::GetKeyDown(world(), KeyCode::LeftShift);
        pointerDown = TouchInput::GetMouseButtonDown(world(), 0);
        pointer = TouchInput::mousePosition(world());
    }
};

class TouchControlsTest : public ::testing::Test {
protected:
    // The screen size is set before the scene loads, so the canvas is laid out for the pixel
    // positions above. The load is checked with EXPECT because a constructor cannot use ASSERT.
    // The closing step gives the controls and the probe a first frame before any finger arrives.
    TouchControlsTest() {
        world.recordingPlatform().screenSize = {1280, 720};
        world.Get<AssetCache>().SetRoot(test::Fixture("touchinput"));
        EXPECT_TRUE(world.Get<SceneManager>().LoadSceneFile("controls.json"));
        probe = &world.CreateObject("Probe").AddComponent<InputProbe>();
        stick = world.FindByPath("Canvas/Stick")->GetComponent<Joystick>();
        world.Step(0.02f);
    }

    // The same `id` ties Began, Moved and Ended to one finger. Each call costs a frame, which
    // counts in the one-frame checks.
    void Finger(int id, glm::vec2 at, TouchPhase phase) {
        world.input().QueueTouch(id, at, phase);
        world.Step(0.02f);
    }
    // The frame after a control saw the finger: when game code reads what it fed.
    void NextFrame() { world.Step(0.02f); }
    // The stick's own object is what moves under the finger, so the middle of its rectangle is the
    // knob.
    glm::vec2 KnobOnScreen() { return stick->gameObject().GetComponent<RectTransform>()->ScreenRect().center(); }

    World world;
    InputProbe* probe = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(TouchControlsTest, SceneSetsUpTheControls) {
    ASSERT_NE(stick, nullptr);
    EXPECT_FLOAT_EQ(stick->movementRange, 50.0f);
    EXPECT_EQ(stick->horizontalAxisName, "Horizontal");
    EXPECT_EQ(stick->axesToUse, JoystickAxes::Both);
    auto* run = world.FindByPath("Canvas/Run")->GetComponent<TouchButton>();
    ASSERT_NE(run, nullptr);
    // This button drives a key and no named button, which is why the probe watches LeftShift for
    // it.
    EXPECT_EQ(run->key, "left shift");
    EXPECT_TRUE(run->buttonName.empty());
}

TEST_F(TouchControlsTest, DraggingTheStickFeedsTheAxesWithinItsRangeAndLettingGoZeroesThem) {
    Finger(3, kStick, TouchPhase::Began);
    // 25 pixels of a 50 pixel range is an axis value of 0.5.
    Finger(3, kStick + glm::vec2(25, 0), TouchPhase::Moved);
    NextFrame();
    EXPECT_TRUE(VecNear(probe->axes, {0.5f, 0.0f}));
    EXPECT_TRUE(VecNear(KnobOnScreen(), kStick + glm::vec2(25, 0), 1e-3f));

    // Past the range the knob stops at its edge and the axes stay within the unit circle.
    Finger(3, kStick + glm::vec2(-300, 300), TouchPhase::Moved);
    NextFrame();
    // The drag keeps its direction but is cut to length 50: 50 * 0.7071 = 35.355 pixels each way,
    // and 0.7071 on each axis.
    EXPECT_TRUE(VecNear(probe->axes, {-0.70710678f, 0.70710678f}, 1e-4f));
    EXPECT_TRUE(VecNear(KnobOnScreen(), kStick + glm::vec2(-35.355339f, 35.355339f), 1e-3f));

    // Lifted far from the rest position, so the zero comes from letting go and not from where the
    // finger was.
    Finger(3, kStick + glm::vec2(-300, 300), TouchPhase::Ended);
    NextFrame();
    EXPECT_EQ(probe->axes, glm::vec2(0.0f));
    EXPECT_TRUE(VecNear(KnobOnScreen(), kStick, 1e-3f));

    // With the stick at rest the keys drive the same axes.
    world.input().QueueKey(KeyCode::D, true);
    NextFrame();
    EXPECT_GT(probe->axes.x, 0.0f);
}

TEST_F(TouchControlsTest, ButtonsGoDownAndUpForOneFrameEach) {
    Finger(0, kJump, TouchPhase::Began);
    EXPECT_FALSE(probe->jumpHeld);  // fed for the next frame
    NextFrame();
    EXPECT_TRUE(probe->jumpDown);
    EXPECT_TRUE(probe->jumpHeld);
    NextFrame();
    EXPECT_FALSE(probe->jumpDown);
    EXPECT_TRUE(probe->jumpHeld);
    Finger(0, kJump, TouchPhase::Ended);
    NextFrame();
    // The release is reported one frame after the control saw it, just as the press was, and is
    // gone a frame later.
    EXPECT_TRUE(probe->jumpUp);
    EXPECT_FALSE(probe->jumpHeld);
    NextFrame();
    EXPECT_FALSE(probe->jumpUp);

    // The run toggle presses its key.
    Finger(1, kRun, TouchPhase::Began);
    NextFrame();
    EXPECT_TRUE(probe->shiftDown);
    EXPECT_FALSE(probe->jumpDown);
    NextFrame();
    // The finger is still on the button here; the key-down lasts one frame all the same.
    EXPECT_FALSE(probe->shiftDown);
}

TEST_F(TouchControlsTest, ControlsHiddenWhileHeldLetGo) {
    Finger(0, kStick, TouchPhase::Began);
    // Pulled down by the full range of 50 pixels, which gives -1 on the vertical axis.
    Finger(0, kStick + glm::vec2(0, -50), TouchPhase::Moved);
    Finger(1, kJump, TouchPhase::Began);
    NextFrame();
    EXPECT_TRUE(VecNear(probe->axes, {0.0f, -1.0f}));
    EXPECT_TRUE(probe->jumpHeld);

    // The HUD hides its controls (a cutscene takes control) with the fingers still down.
    world.FindByPath("Canvas")->SetActive(false);
    // No Ended event was queued for either finger, so the release has to come from the controls
    // being switched off.
    NextFrame();
    EXPECT_EQ(probe->axes, glm::vec2(0.0f));
    EXPECT_FALSE(probe->jumpHeld);
}

TEST_F(TouchControlsTest, TheFirstFingerIsThePointer) {
    Finger(0, {400, 300}, TouchPhase::Began);
    EXPECT_TRUE(probe->pointerDown);
    EXPECT_TRUE(VecNear(probe->pointer, {400, 300, 0}));
    Finger(1, {700, 500}, TouchPhase::Began);  // a second finger is no new press
    EXPECT_FALSE(probe->pointerDown);
    EXPECT_TRUE(VecNear(probe->pointer, {400, 300, 0}));

    // The mouse as well, where there is one.
    world.input().QueueMouseMove({10, 20});
    world.input().QueueMouseButton(0, true);
    // The single step inside Finger delivers the queued mouse press together with the end of the
    // touch. Lifting a finger is no press, so the pointer-down comes from the mouse.
    Finger(0, {400, 300}, TouchPhase::Ended);
    EXPECT_TRUE(probe->pointerDown);
}

}  // namespace
}  // namespace spn::touchinput_test
