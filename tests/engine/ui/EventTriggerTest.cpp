/*
 * Checks that an EventTrigger reports down, up and click alike on a box collider in the scene and
 * on a UI image. The fixture makes one of each, and Listen has both write to one shared log. Tests
 * move a finger or the mouse, step the world and compare the log.
 */
#include "engine/ui/EventTrigger.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/pointer/ScenePointerEvents.hpp"
#include "engine/render/Camera.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn {
namespace {

// Records which of the trigger's events fired, as "<object> <event>".
void Listen(EventTrigger& trigger, std::vector<std::string>& log) {
    // Copied into each listener, since this local is gone by the time they run. The log is held by
    // reference and has to outlive any event.
    const std::string name = trigger.gameObject().name;
    trigger.onPointerDown.AddListener([&log, name] { log.push_back(name + " down"); });
    trigger.onPointerUp.AddListener([&log, name] { log.push_back(name + " up"); });
    trigger.onPointerClick.AddListener([&log, name] { log.push_back(name + " click"); });
}

class EventTriggerTest : public ::testing::Test {
protected:
    EventTriggerTest() {
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        camera = &cameraObject.AddComponent<Camera>();
        world.Get<ScenePointerEvents>();

        GameObject& screw = world.CreateObject("Screw");
        screw.transform().SetPosition({0.0f, 0.0f, 5.0f});
        screw.AddComponent<BoxCollider>();
        Listen(screw.AddComponent<EventTrigger>(), log);

        GameObject& canvas = test::MakeCanvas(world, "HUD");
        Image& pad = test::MakeImage(world, "Pad", canvas, {400.0f, 0.0f}, {100.0f, 100.0f});
        Listen(pad.gameObject().AddComponent<EventTrigger>(), log);
    }
    // Queues one touch event and then steps; frames after the first get no new input, so a count
    // of 10 is a finger resting for 0.2 s.
    void Touch(glm::vec2 at, TouchPhase phase, int frames = 1) {
        world.input().QueueTouch(0, at, phase);
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
    glm::vec2 ScreenOf(glm::vec3 p) const { return glm::vec2(camera->WorldToScreenPoint(p)); }

    World world;
    Camera* camera = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventTriggerTest, AHoldOnASceneObjectOrAUiElementIsADownAndAnUpWhereverItEnds) {
    const glm::vec2 screw = ScreenOf({0.0f, 0.0f, 5.0f});
    // The pad's offset of 400 from the centre gives pixel (1040, 360), which holds for a 1280x720
    // screen at scale 1.
    const glm::vec2 pad(640.0f + 400.0f, 360.0f);
    const glm::vec2 away(40.0f, 40.0f);
    const struct {
        glm::vec2 at, releasedAt;
        std::vector<std::string> heard;
    } cases[] = {
        {screw, screw, {"Screw down", "Screw up", "Screw click"}},
        {screw, away, {"Screw down", "Screw up"}},
        {pad, pad, {"Pad down", "Pad up", "Pad click"}},
        {pad, away, {"Pad down", "Pad up"}},
    };
    for (const auto& c : cases) {
        // The cases share one world, so the log is emptied before each.
        log.clear();
        Touch(c.at, TouchPhase::Began);
        Touch(c.at, TouchPhase::Stationary, 10);  // held: nothing more until it ends
        EXPECT_EQ(log.size(), 1u);
        // The finger first moves, then lifts a frame later. Leaving the object does not cancel the
        // up; it only costs the click.
        Touch(c.releasedAt, TouchPhase::Moved);
        Touch(c.releasedAt, TouchPhase::Ended);
        EXPECT_EQ(log, c.heard);
    }
}

TEST_F(EventTriggerTest, OtherMouseButtonsPressNothing) {
    Input& input = world.input();
    input.QueueMouseMove(ScreenOf({0.0f, 0.0f, 5.0f}));
    // Puts the mouse over the screw before any button goes down. A touch at this spot is heard in
    // the test above, so silence here comes from the buttons.
    world.Step(0.02f);
    for (int button : {1, 2}) {
        input.QueueMouseButton(button, true);
        world.Step(0.02f);
        input.QueueMouseButton(button, false);
        world.Step(0.02f);
    }
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace spn
