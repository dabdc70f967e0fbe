#include <optional>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/pointer/ScenePointerEvents.hpp"
#include "engine/render/Camera.hpp"
#include "game/tasks/IPointers.hpp"
#include "game/tasks/MachineControls.hpp"
#include "game/tasks/MouseEvents.hpp"
#include "game/tasks/Presser.hpp"
#include "tests/engine/ui/UiTestKit.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

using spn::test::MakeCanvas;
using spn::test::MakeImage;

// The default 1280x720 screen; canvas units are pixels from its centre.
glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(640.0f, 360.0f) + fromCentre; }

class PressAdaptersTest : public ::testing::Test {
protected:
    void Touch(glm::vec2 at, TouchPhase phase) {
        world.input().QueueTouch(0, at, phase);
        world.Step(kFrame);
    }
    void Mouse(glm::vec2 at, std::optional<bool> down) {
        world.input().QueueMouseMove(at);
        if (down) world.input().QueueMouseButton(0, *down);
        world.Step(kFrame);
    }

    World world;
};

// Two HUD buttons wired as a scene wires a lift: Up and Down press with true and false, both release.
TEST_F(PressAdaptersTest, HudButtonsHoldALiftThroughTheirPressAndReleaseEvents) {
    GameObject& hud = MakeCanvas(world, "HUD");
    GameObject& lift = world.CreateObject("Carriage");
    MachineControls& controls = world.CreateObject("Lift").AddComponent<MachineControls>();
    controls.machine = &lift;
    controls.moveLimitUp = 2.0f;
    controls.multSpeed = 4.0f;
    const glm::vec2 upAt(400.0f, -200.0f), downAt(400.0f, -300.0f);
    for (auto [name, at, up] : {std::tuple{"Up", upAt, true}, std::tuple{"Down", downAt, false}}) {
        IPointers& button = MakeImage(world, name, hud, at, {160.0f, 80.0f}).gameObject().AddComponent<IPointers>();
        ASSERT_TRUE(button.mouseButtonDownTask.AddPersistentListener(&controls, "PointerDown", Argument(up)));
        ASSERT_TRUE(button.mouseButtonUpTask.AddPersistentListener(&controls, "PointerUp"));
    }

    Touch(Screen(upAt), TouchPhase::Began);
    EXPECT_TRUE(controls.pressed);
    EXPECT_TRUE(controls.move);
    Touch(Screen({0.0f, 0.0f}), TouchPhase::Moved);  // the finger slides off the button
    EXPECT_TRUE(controls.pressed);
    const float raised = lift.transform().Position().y;
    EXPECT_GT(raised, 0.0f);
    Touch(Screen({0.0f, 0.0f}), TouchPhase::Ended);  // and lifts away from it: still its release
    EXPECT_FALSE(controls.pressed);

    Mouse(Screen(downAt), true);
    EXPECT_TRUE(controls.pressed);
    EXPECT_FALSE(controls.move);
    for (int i = 0; i < 60; ++i) Mouse(Screen(downAt), std::nullopt);
    Mouse(Screen(downAt), false);
    EXPECT_FALSE(controls.pressed);
    EXPECT_EQ(lift.transform().Position().y, 0.0f);

    // A press that begins off the buttons presses neither, also when released over one.
    Mouse(Screen({0.0f, 100.0f}), true);
    Mouse(Screen(upAt), false);
    EXPECT_FALSE(controls.pressed);
}

// A scene object held with the mouse or a finger drives a hold-to-fill task; no HUD in the scene.
TEST_F(PressAdaptersTest, ASceneObjectsPressAndReleaseFireItsEventsWhereverTheReleaseHappens) {
    GameObject& eye = world.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    Camera& camera = eye.AddComponent<Camera>();
    GameObject& handle = world.CreateObject("Pump Handle");
    handle.transform().SetPosition({0.0f, 0.0f, 5.0f});
    handle.AddComponent<BoxCollider>();
    MouseEvents& events = handle.AddComponent<MouseEvents>();
    Presser& presser = world.CreateObject("Pump").AddComponent<Presser>();
    ASSERT_TRUE(events.mouseDownEvent.AddPersistentListener(&presser, "PointerDown"));
    ASSERT_TRUE(events.mouseUpEvent.AddPersistentListener(&presser, "PointerUp"));
    EventCount released;
    released.Listen(presser.sliderUpTask);
    world.Step(kFrame);
    EXPECT_NE(world.TryGet<ScenePointerEvents>(), nullptr);  // brought in by the object that listens

    const glm::vec2 on(camera.WorldToScreenPoint({0.0f, 0.0f, 5.0f}));
    const glm::vec2 off(100.0f, 100.0f);
    struct Case {
        const char* how;
        bool touch;
        glm::vec2 press, release;
        bool pressed;  // after the press
        int releases;  // up events by the end
    };
    const Case cases[] = {
        {"released on it", false, on, on, true, 1},
        {"released away from it", false, on, off, true, 1},
        {"a finger lifted away from it", true, on, off, true, 1},
        {"pressed beside it, released on it", false, off, on, false, 0},
        {"a finger beside it", true, off, on, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        released.calls = 0;
        if (c.touch) {
            Touch(c.press, TouchPhase::Began);
            EXPECT_EQ(presser.pressed, c.pressed);
            Touch(c.release, TouchPhase::Moved);
            Touch(c.release, TouchPhase::Ended);
        } else {
            Mouse(c.press, true);
            EXPECT_EQ(presser.pressed, c.pressed);
            Mouse(c.release, std::nullopt);
            Mouse(c.release, false);
        }
        EXPECT_FALSE(presser.pressed);
        EXPECT_EQ(released.calls, c.releases);
    }
}

}  // namespace
}  // namespace spn::game::test
