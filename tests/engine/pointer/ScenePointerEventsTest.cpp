/*
 * Feeds touches and mouse input to a world with a camera and box colliders, and checks which
 * objects hear which pointer events, and in what order. Input is queued, a world step turns it
 * into events, and a SceneProbe on each box writes what it hears into the fixture's shared log and
 * keeps a copy of the event. Pointer events and press hooks are logged side by side, because the
 * hooks follow the primary pointer only. Screen positions are in pixels with y pointing up, and
 * come from the camera's projection or are written out for the 1280x720 screen.
 */
#include "engine/pointer/ScenePointerEvents.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/pointer/PressHandler.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/EventSystem.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn {
namespace {

using math::test::VecNear;
using test::MakeButton;
using test::MakeCanvas;
using test::Tap;

// Writes "<object> <event>" for every pointer event and press hook its object hears.
class SceneProbe final : public Component,
                         public IPointerEnterHandler,
                         public IPointerExitHandler,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IPressHandler {
public:
    explicit SceneProbe(std::vector<std::string>& log) : log_(log) {}
    // The probe acts on events alone and needs no call per frame.
    bool WantsUpdates() const override { return false; }

    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin drag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end drag", e); }
    void OnPressDown(PointerEventData& e) override { Note("press down", e); }
    void OnPressHeld(PointerEventData& e) override { Note("press held", e); }
    void OnPressUp(PointerEventData& e) override { Note("press up", e); }

    // Overwritten by every event of any kind, so a test must read it before stepping on if it
    // wants a certain one.
    PointerEventData last;

private:
    // The object's name goes first, so one log can hold the events of several objects in the order
    // they came.
    void Note(const char* what, const PointerEventData& e) {
        log_.push_back(gameObject().name + " " + what);
        last = e;
    }
    std::vector<std::string>& log_;
};

// Compares whole entries, so \"Box down\" does not count \"Box press down\". An entry that never
// came gives 0.
int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// A 1280x720 screen (the recording platform's) seen by a main camera at the origin looking
// along +Z: a unit at depth 4.5 spans about 139 pixels.
class ScenePointer : public ::testing::Test {
protected:
    ScenePointer() {
        // Asks for the pointer system directly, so these tests run without having to set up the
        // UI's event system first.
        world.Get<ScenePointerEvents>();
        GameObject& go = world.CreateObject("Main Camera");
        go.tag = "MainCamera";
        camera = &go.AddComponent<Camera>();
    }

    // A box of the default size at z = 5 has its front face at 4.5, where the ray from the camera
    // meets it.
    BoxCollider& AddBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        box.size = size;
        go.AddComponent<SceneProbe>(log);
        return box;
    }
    // Drops the depth the projection also yields and keeps the pixel position.
    glm::vec2 ScreenOf(glm::vec3 worldPoint) const { return glm::vec2(camera->WorldToScreenPoint(worldPoint)); }

    // One call is one touch phase and one frame, so the tests can count events by counting calls.
    void Touch(int finger, glm::vec2 at, TouchPhase phase) {
        world.input().QueueTouch(finger, at, phase);
        world.Step(0.02f);
    }

    World world;
    Camera* camera = nullptr;
    std::vector<std::string> log;
};

TEST_F(ScenePointer, TapOnAColliderPressesReleasesAndClicksIt) {
    BoxCollider& box = AddBox("Box", {0, 0, 5});
    Tap(world, ScreenOf({0, 0, 5}), 4);
    // Pins the order across both sets: a hook follows its pointer event on the way down and comes
    // after the click on the way up. The exit comes last, since a lifted finger no longer hovers
    // over anything.
    EXPECT_EQ(log, (std::vector<std::string>{"Box enter", "Box down", "Box press down", "Box press held", "Box up",
                                             "Box click", "Box press up", "Box exit"}));

    // The last event was the exit, so these checks also show that the hit's data are still there
    // when the pointer leaves.
    const PointerEventData& e = box.gameObject().GetComponent<SceneProbe>()->last;
    EXPECT_EQ(e.pointerId, 4);
    // The hit lies on the front face, 5 - 0.5 = 4.5, and its normal points back at the camera.
    EXPECT_TRUE(VecNear(e.worldPosition, glm::vec3(0, 0, 4.5f), 1e-3f));
    EXPECT_TRUE(VecNear(e.worldNormal, glm::vec3(0, 0, -1), 1e-3f));
    EXPECT_EQ(e.pointerCollider.Get(), &box);
}

TEST_F(ScenePointer, TapsGoToTheNearestColliderThatTakesPointerRays) {
    struct Case {
        const char* name;
        int nearLayer;
        bool nearTrigger;
        // One bit per layer: -1 has all of them set, and ~(1 << 9) has all but layer 9.
        int cullingMask;
        glm::vec2 at;
        const char* pressed;  // null: nothing
    };
    const Case cases[] = {
        {"nearest of two", 0, false, -1, {640, 360}, "Near"},
        {"a miss", 0, false, -1, {100, 100}, nullptr},
        {"outside the camera's viewport", 0, false, -1, {640, 700}, nullptr},
        {"Ignore Raycast layer", kIgnoreRaycastLayer, false, -1, {640, 360}, "Far"},
        {"trigger zone", 0, true, -1, {640, 360}, "Far"},
        {"layer the camera does not draw", 9, false, ~(1 << 9), {640, 360}, "Far"},
    };
    // The far one comes first in the hierarchy, so only distance can pick the near one.
    AddBox("Far", {0, 0, 8}, {3, 3, 1});
    BoxCollider& nearBox = AddBox("Near", {0, 0, 5});
    // The viewport is now 648 pixels high with its middle at y = 324. The taps at y = 360 lie 36
    // pixels above that and still hit both boxes, while y = 700 is outside.
    camera->rect = {0.0f, 0.0f, 1.0f, 0.9f};  // the top tenth of the screen shows no scene
    AddBox("Above", {0, 3, 5}, {2, 2, 1});    // what a ray through the top tenth would meet
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes and the camera serve all the cases, so the log is emptied and each setting
        // that varies is written again for every case.
        log.clear();
        nearBox.gameObject().SetLayer(c.nearLayer);
        nearBox.isTrigger = c.nearTrigger;
        camera->cullingMask = c.cullingMask;
        Tap(world, c.at);
        const std::string pressed = c.pressed ? c.pressed : "";
        // The comparison gives 1 or 0, so the right box must hear exactly one press and the other
        // none.
        EXPECT_EQ(Count(log, "Near down"), pressed == "Near");
        EXPECT_EQ(Count(log, "Far down"), pressed == "Far");
        EXPECT_EQ(Count(log, pressed + " click"), c.pressed ? 1 : 0);
        // Where nothing is hit, not even an enter may be logged.
        if (!c.pressed) {
            EXPECT_TRUE(log.empty()) << log.front();
        }
    }
}

TEST_F(ScenePointer, UiInFrontTakesThePointer) {
    AddBox("Box", {0, 0, 5}, {4, 1, 1});  // about 550 pixels wide, behind the button's 200
    GameObject& canvas = MakeCanvas(world, "Canvas");
    int clicks = 0;
    MakeButton(world, "Button", canvas, {0, 0}, {200, 100}, &clicks);

    // The box lies under this point as well, so its empty log shows that the button hides it from
    // hover events too.
    Tap(world, {640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty()) << log.front();

    // A press that began on the button stays the UI's when the finger slides onto the box.
    Touch(0, {640, 360}, TouchPhase::Began);
    Touch(0, {840, 360}, TouchPhase::Moved);
    Touch(0, {840, 360}, TouchPhase::Ended);
    // Runs a frame past the release, so that an event arriving late would show up as well.
    world.Step(0.02f);
    EXPECT_TRUE(log.empty()) << log.front();

    // The same point that stayed silent during the slide now reaches the box, so it was the
    // press's owner that mattered and not the position.
    Tap(world, {840, 360});
    EXPECT_EQ(Count(log, "Box click"), 1);
    // Neither the slide off the button nor the tap on the box counted as another click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScenePointer, APressStaysWithThePressedObjectWhereverThePointerGoes) {
    AddBox("Box", {0, 0, 5});
    AddBox("Other", {2, 0, 5});
    const glm::vec2 from = ScreenOf({0, 0, 5}), over = ScreenOf({2, 0, 5});
    GameObject& canvas = MakeCanvas(world, "Canvas");
    MakeButton(world, "Button", canvas, {0, 300}, {200, 100});  // near the top

    Touch(0, from, TouchPhase::Began);
    const int moves = 10;
    // The boxes are about 250 pixels apart, so a move covers about 25, enough for the first one to
    // start the drag.
    for (int i = 1; i <= moves; ++i) Touch(0, glm::mix(from, over, i / float(moves)), TouchPhase::Moved);
    Touch(0, {640, 660}, TouchPhase::Moved);  // over the button
    Touch(0, {640, 660}, TouchPhase::Ended);

    EXPECT_EQ(Count(log, "Box down"), 1);
    EXPECT_EQ(Count(log, "Box begin drag"), 1);
    // One drag for each Moved touch: the ten on the way to the other box and the one over the
    // button.
    EXPECT_EQ(Count(log, "Box drag"), moves + 1);
    // The press spans 13 frames from Began to Ended, and the hook fires in one fewer.
    EXPECT_EQ(Count(log, "Box press held"), moves + 2);
    EXPECT_EQ(Count(log, "Box click"), 0) << "released away from it";
    // Hovering follows the pointer although the press does not: Box hears the exit while it is
    // still held, and Other gets its enter and exit but nothing of the press.
    EXPECT_EQ(Count(log, "Box exit"), 1);
    EXPECT_EQ(Count(log, "Other enter"), 1) << "the pointer passed over it";
    EXPECT_EQ(Count(log, "Other exit"), 1);
    for (const char* none : {"Other down", "Other drag", "Other up", "Other press down", "Other press up"})
        EXPECT_EQ(Count(log, none), 0) << none;
    // Takes the last three entries: the release over the button still goes to Box, and ends the
    // drag before the press hook.
    const std::vector<std::string> end(log.end() - 3, log.end());
    EXPECT_EQ(end, (std::vector<std::string>{"Box up", "Box end drag", "Box press up"}));
}

TEST_F(ScenePointer, FingersPressByTheirOwnIdsAndOnlyTheFirstDrivesThePressHooks) {
    AddBox("Left", {-2, 0, 5});
    AddBox("Right", {2, 0, 5});
    SceneProbe& left = *world.Find("Left")->GetComponent<SceneProbe>();
    SceneProbe& right = *world.Find("Right")->GetComponent<SceneProbe>();

    // Ids 3 and 7 show that a finger's own number is passed on, not its place in the order of
    // touching.
    Touch(3, ScreenOf({-2, 0, 5}), TouchPhase::Began);
    EXPECT_EQ(left.last.pointerId, 3);
    Touch(7, ScreenOf({2, 0, 5}), TouchPhase::Began);
    EXPECT_EQ(right.last.pointerId, 7);
    // The second finger lifts first; it must finish its own press and leave the first one's alone.
    Touch(7, ScreenOf({2, 0, 5}), TouchPhase::Ended);
    EXPECT_EQ(Count(log, "Right up"), 1);
    EXPECT_EQ(Count(log, "Right click"), 1);
    EXPECT_EQ(right.last.pointerId, 7);
    EXPECT_EQ(Count(log, "Left up"), 0) << "finger 3 is still down";
    Touch(3, ScreenOf({-2, 0, 5}), TouchPhase::Ended);

    EXPECT_EQ(Count(log, "Left click"), 1);
    EXPECT_EQ(Count(log, "Left press down"), 1);
    EXPECT_EQ(Count(log, "Left press up"), 1);
    // Counts cannot be negative, so a sum of 0 means that none of the three came.
    EXPECT_EQ(Count(log, "Right press down") + Count(log, "Right press held") + Count(log, "Right press up"), 0)
        << "a second finger is not the primary pointer";
}

TEST_F(ScenePointer, MouseHoversAndPressesWithEachButton) {
    AddBox("Box", {0, 0, 5});
    SceneProbe& probe = *world.Find("Box")->GetComponent<SceneProbe>();
    Input& input = world.input();
    // Every change of the mouse gets a frame of its own, so its events can be told apart in the
    // log.
    const auto step = [&] { world.Step(0.02f); };

    input.QueueMouseMove(ScreenOf({0, 0, 5}));
    step();
    // Unlike a finger, the mouse enters an object without pressing it.
    EXPECT_EQ(log, std::vector<std::string>{"Box enter"});
    input.QueueMouseButton(0, true);
    step();
    EXPECT_EQ(probe.last.pointerId, kMouseLeftPointer);
    input.QueueMouseButton(0, false);
    step();
    input.QueueMouseButton(1, true);
    step();
    EXPECT_EQ(probe.last.pointerId, kMouseRightPointer);
    input.QueueMouseButton(1, false);
    step();
    input.QueueMouseMove({100, 100});
    step();
    // There is a single enter and a single exit around both clicks, because the cursor stays over
    // the box after a button is released.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Box enter", "Box down", "Box press down", "Box press held", "Box up",
                                        "Box click", "Box press up", "Box down", "Box up", "Box click", "Box exit"}))
        << "only the left button drives the press hooks";
}

TEST(ScenePointerSetup, TheUiEventSystemBringsThePointerEventsOnSceneObjects) {
    World world;
    world.Get<EventSystem>();
    // TryGet only looks the system up, so a result here means that asking for the EventSystem had
    // already brought it in.
    EXPECT_NE(world.TryGet<ScenePointerEvents>(), nullptr);
}

}  // namespace
}  // namespace spn
