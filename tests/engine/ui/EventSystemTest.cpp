/*
 * Feeds touches and mouse input to a World and checks what the UI makes of them: which button a
 * tap reaches, how canvas groups pass or lock it, when a pointer counts as over the UI, and in
 * what order a handler hears a press, drag and release. Raw input is queued first and takes effect
 * in the next world.Step, so a step stands between a change of input and the expectations about
 * it. Positions are given in canvas units from the centre and turned into pixels by Screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn {
namespace {

using test::MakeButton;
using test::MakeCanvas;
using test::MakeImage;
using test::PointerProbe;
using test::Tap;

// Screen points of a 1280x720 canvas at scale 1: canvas units from the centre plus (640, 360).
glm::vec2 Screen(float x, float y) { return {640 + x, 360 + y}; }

class UiEvents : public ::testing::Test {
protected:
    // Screen adds half of this size, (640, 360), so the two must change together.
    UiEvents() { world.recordingPlatform().screenSize = {1280, 720}; }
    World world;
};

TEST_F(UiEvents, TapsHitOnlyTheTopmostButton) {
    GameObject& canvas = MakeCanvas(world, "Canvas");
    // Positions are centres: along x, Back covers -100 to 100, Front 0 to 200 and Overlay -250 to
    // -50. The taps at 50, -30 and -90 each pick a different overlap of these.
    int back = 0, front = 0, overlay = 0;
    MakeButton(world, "Back", canvas, {0, 0}, {200, 100}, &back);
    MakeButton(world, "Front", canvas, {100, 0}, {200, 100}, &front);  // later sibling: on top
    // An earlier root canvas with a higher sorting order is on top of both.
    GameObject& popup = MakeCanvas(world, "Popup", 5);
    // Relies on Canvas being the first root. Moving it last rules out hierarchy order as the
    // reason Overlay wins, which leaves the sorting order of 5.
    world.Roots().front()->SetAsLastSibling();  // "Canvas" now after "Popup" in the hierarchy
    MakeButton(world, "Overlay", popup, {-150, 0}, {200, 100}, &overlay);

    Tap(world, Screen(50, 0));  // inside both
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Tap(world, Screen(-30, 0));  // Back only
    EXPECT_EQ(back, 1);
    Tap(world, Screen(-90, 0));  // Back and Overlay
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(back, 1);
    Tap(world, Screen(400, 300));  // nothing
    // One click each from the first three taps; the tap on empty space adds none.
    EXPECT_EQ(front + back + overlay, 3);
}

TEST_F(UiEvents, CanvasGroupsLetTapsThroughOrLockClicks) {
    GameObject& canvas = MakeCanvas(world, "Canvas");
    int back = 0, front = 0;
    MakeButton(world, "Back", canvas, {0, 0}, {200, 100}, &back);
    Button& frontButton = MakeButton(world, "Front", canvas, {0, 0}, {200, 100}, &front);
    auto& group = frontButton.gameObject().AddComponent<CanvasGroup>();

    // Without raycast blocking the front button is not hit at all, so the button behind takes the
    // tap. Switching off interactable below is different: the button is still hit and swallows the
    // tap.
    group.blocksRaycasts = false;
    Tap(world, Screen(0, 0));
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 1) << "the tap goes through to what lies behind";

    group.blocksRaycasts = true;
    group.interactable = false;
    Tap(world, Screen(0, 0));
    EXPECT_EQ(front, 0) << "not interactable";
    EXPECT_EQ(back, 1) << "but still in the way";
    EXPECT_EQ(frontButton.CurrentState(), SelectionState::Disabled);

    // Groups nest: the canvas's own group locks everything below it; alphas multiply.
    group.interactable = true;
    // Half here and half on the canvas multiply to the 0.25 expected below, on top of the alpha of
    // the disabled tint.
    group.alpha = 0.5f;
    auto& all = canvas.AddComponent<CanvasGroup>();
    all.alpha = 0.5f;
    all.interactable = false;
    Tap(world, Screen(0, 0));
    EXPECT_EQ(front, 0);
    // Five frames of 0.02 s cover the whole fade; fewer would catch the tint on its way.
    for (int i = 0; i < 5; ++i) world.Step(0.02f);  // the tint fades in 0.1 s
    EXPECT_EQ(frontButton.CurrentTint(), frontButton.colors.disabledColor);
    EXPECT_FLOAT_EQ(frontButton.targetGraphic->DrawColor().a, 0.25f * frontButton.colors.disabledColor.a);
    // The inner group was unlocked earlier, so lifting the outer lock is enough. Front gets its
    // first click of the test here, and Back still has only the one that went through.
    all.interactable = true;
    Tap(world, Screen(0, 0));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
}

TEST_F(UiEvents, PointerOverUiPerFingerAndMouse) {
    GameObject& canvas = MakeCanvas(world, "Canvas");
    // Covers -100 to 100 both ways, so the mouse at (500, 300) is outside it and at (10, 10)
    // inside.
    Image& panel = MakeImage(world, "Panel", canvas, {0, 0}, {200, 200});
    MakeImage(world, "Label", canvas, {400, 0}, {100, 100}).raycastTarget = false;
    auto& events = world.Get<EventSystem>();

    world.input().QueueTouch(0, Screen(0, 0), TouchPhase::Began);
    world.input().QueueTouch(1, Screen(400, 0), TouchPhase::Began);  // over a graphic that takes no raycasts
    world.input().QueueMouseMove(Screen(500, 300));
    world.Step(0.02f);
    EXPECT_TRUE(events.IsPointerOverGameObject(0));
    EXPECT_FALSE(events.IsPointerOverGameObject(1));
    EXPECT_FALSE(events.IsPointerOverGameObject(7)) << "no such finger";
    EXPECT_FALSE(events.IsPointerOverGameObject()) << "the mouse is elsewhere";
    EXPECT_TRUE(events.IsAnyPointerOverGameObject()) << "finger 0 is";

    world.input().QueueTouch(0, Screen(0, 0), TouchPhase::Ended);
    world.input().QueueMouseMove(Screen(10, 10));
    world.Step(0.02f);
    EXPECT_TRUE(events.IsPointerOverGameObject(0)) << "still reported in the frame the finger lifts";
    EXPECT_TRUE(events.IsPointerOverGameObject(kMouseLeftPointer));
    // With no new input, this frame drops the lifted finger, while the mouse keeps its place over
    // the panel.
    world.Step(0.02f);
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    EXPECT_TRUE(events.IsAnyPointerOverGameObject()) << "the mouse is";
    world.input().QueueMouseMove(Screen(500, 300));
    world.Step(0.02f);
    EXPECT_FALSE(events.IsAnyPointerOverGameObject());

    // A phone has no mouse: pointer -1 then asks about the fingers.
    world.input().mousePresent = false;
    // Finger 1 was never lifted, so a move brings it from the label to the panel.
    world.input().QueueTouch(1, Screen(0, 0), TouchPhase::Moved);
    world.Step(0.02f);
    EXPECT_TRUE(events.IsPointerOverGameObject());
    // The finger stays where it is; hiding the graphic under it is enough to change the answer
    // after a step.
    panel.gameObject().SetActive(false);
    world.Step(0.02f);
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(UiEvents, PressDragReleaseInOrderToTheNearestHandler) {
    GameObject& canvas = MakeCanvas(world, "Canvas");
    // Collects the names of the events in the order the probe gets them.
    std::vector<std::string> log;
    Image& handle = MakeImage(world, "Handle", canvas, {0, 0}, {200, 200});
    auto& probe = handle.gameObject().AddComponent<PointerProbe>(&log);
    // The hit graphic is a child without handlers: events climb to the probe's object.
    MakeImage(world, "Icon", handle.gameObject(), {0, 0}, {50, 50});

    auto& input = world.input();
    input.QueueTouch(3, Screen(0, 0), TouchPhase::Began);
    world.Step(0.02f);
    input.QueueTouch(3, Screen(5, 0), TouchPhase::Moved);  // under the drag threshold
    world.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "init"}));
    // Passing the threshold gives both begin and drag in this one frame. The next move adds only a
    // drag.
    input.QueueTouch(3, Screen(30, 0), TouchPhase::Moved);
    world.Step(0.02f);
    input.QueueTouch(3, Screen(60, 10), TouchPhase::Moved);
    world.Step(0.02f);
    world.Step(0.02f);  // resting: no drag event
    input.QueueTouch(3, Screen(60, 10), TouchPhase::Ended);
    world.Step(0.02f);
    // The finger lifts over the handle it pressed, so a click comes even after a drag, between up
    // and end. Exit comes last, as a lifted finger is no longer over anything.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "init", "begin", "drag", "drag", "up", "click", "end",
                                             "release", "exit"}));
    // Index 5 is the second drag in the list above. Its delta counts from the previous move, (60,
    // 10) less (30, 0), while the press position stays at the start.
    const PointerEventData& lastDrag = probe.seen[5];
    EXPECT_EQ(lastDrag.pointerId, 3);
    EXPECT_EQ(lastDrag.position, Screen(60, 10));
    EXPECT_EQ(lastDrag.delta, glm::vec2(30, 10));
    EXPECT_EQ(lastDrag.pressPosition, Screen(0, 0));
    // The raw press is the graphic that was hit, not the parent that handled it.
    EXPECT_EQ(lastDrag.rawPointerPress.Get(), world.FindByPath("Canvas/Handle/Icon"));

    // Released away from it: up, but no click.
    log.clear();
    input.QueueMouseMove(Screen(0, 0));
    input.QueueMouseButton(0, true);
    world.Step(0.02f);
    // Leaves the handle in a single move, so exit comes before begin. The drag, up, end and
    // release still go to the pressed object although the pointer is elsewhere.
    input.QueueMouseMove(Screen(300, 0));
    world.Step(0.02f);
    input.QueueMouseButton(0, false);
    world.Step(0.02f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter", "down", "init", "exit", "begin", "drag", "up", "end", "release"}));
    EXPECT_EQ(probe.seen.back().button, PointerButton::Left);
    EXPECT_EQ(probe.seen.back().pointerId, kMouseLeftPointer);
}

TEST_F(UiEvents, MouseStandingInForAFingerDoesNotPressTwice) {
    GameObject& canvas = MakeCanvas(world, "Canvas");
    int clicks = 0;
    MakeButton(world, "Button", canvas, {0, 0}, {200, 100}, &clicks);
    // One mouse press now also acts as a touch; if both counted, the button would be clicked
    // twice.
    world.input().SetSimulateTouchWithMouse(true);
    world.input().QueueMouseMove(Screen(0, 0));
    world.input().QueueMouseButton(0, true);
    world.Step(0.02f);
    world.input().QueueMouseButton(0, false);
    world.Step(0.02f);
    // An extra frame, so that a late second click would show in the count.
    world.Step(0.02f);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(world.Get<EventSystem>().IsPointerOverGameObject());
}

}  // namespace
}  // namespace spn
