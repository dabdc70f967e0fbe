/*
 * Plays small text scripts against a live World and checks how each run ends: its status, the
 * exact failure message, the number of frames stepped, and what components saw of the input. The
 * fixture's Play parses a script, then alternates the runner's BeforeFrame with a world step until
 * the script stops running. Probe components in the world record input, clicks or field values as
 * those steps happen. The world survives from one Play to the next within a test, so objects,
 * settings, the platform flag and recorded frames carry over unless a test resets them.
 */
#include "engine/automation/ScriptRunner.hpp"

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/automation/ScriptParser.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "support/Fixtures.hpp"

namespace spn {
namespace {

// Seconds per world step. The expected frame counts below follow from it: a wait of 0.1 s is 5
// frames, 0.5 s is 25.
constexpr float kFrame = 0.02f;

// A one-line script and how it fails.
struct Case {
    const char* script;
    // Compared in full against the runner's failure text, including the "test.script:" prefix and
    // the line number of the failing command.
    const char* failure;
};

// What the game saw of the pointer, keys and controls in one frame.
struct Seen {
    bool mouseDown = false, mouseHeld = false, mouseUp = false;
    glm::vec2 mouse{0.0f};
    int touches = 0;
    // Stays Canceled, with both touch positions at zero, in a frame without touches, so it means
    // something only when touches is above zero.
    TouchPhase phase = TouchPhase::Canceled;
    glm::vec2 touch{0.0f};
    glm::vec2 secondTouch{0.0f};
    bool keyDown = false, keyHeld = false, keyUp = false, shift = false;
    float axis = 0.0f;
    bool button = false;
    std::string typed;  // keys that went down this frame, as characters
};

// Appends one Seen per world step, so an index into frames is a frame number counted from the
// probe's creation or from the last clear. The tests rely on this to say which frame of a gesture
// did what.
class InputProbe final : public Component {
public:
    std::vector<Seen> frames;
    KeyCode key = KeyCode::Space;

    void Update() override {
        const Input& in = world().input();
        Seen s;
        s.mouseDown = in.GetMouseButtonDown(0);
        s.mouseHeld = in.GetMouseButton(0);
        s.mouseUp = in.GetMouseButtonUp(0);
        s.mouse = glm::vec2(in.MousePosition());
        s.touches = in.TouchCount();
        // Finger 0 is read only when there is a touch, and finger 1 below only when there are two,
        // so no index past the touch count is asked for.
        if (s.touches > 0) {
            s.phase = in.GetTouch(0).phase;
            s.touch = in.GetTouch(0).position;
        }
        if (s.touches > 1) s.secondTouch = in.GetTouch(1).position;
        s.keyDown = in.GetKeyDown(key);
        s.keyHeld = in.GetKey(key);
        s.keyUp = in.GetKeyUp(key);
        s.shift = in.GetKey(KeyCode::LeftShift);
        s.axis = in.GetAxisRaw("Horizontal");
        s.button = in.GetButton("Fire");
        // Goes through the printable ASCII codes 32 to 126 as key codes. A letter shows up as its
        // lowercase code even when Shift is held, which is why Shift is recorded separately.
        for (int c = 32; c < 127; ++c)
            if (in.GetKeyDown(static_cast<KeyCode>(c))) s.typed.push_back(static_cast<char>(c));
        frames.push_back(s);
    }
};

// Shows an object after a number of frames, and logs a line after another.
class Reveal final : public Component {
public:
    GameObject* target = nullptr;
    int showAfter = 0;
    int logAfter = 0;
    int frame = 0;
    void Update() override {
        // Counted before the comparisons, so the first Update is frame 1 and a threshold left at 0
        // does not fire. The thresholds are matched by equality, so each acts once, and the count
        // runs on across several Play calls in the same world.
        ++frame;
        if (frame == showAfter && target) target->SetActive(true);
        if (frame == logAfter) Log("Level Completed = 3");
    }
};

// Counts the clicks delivered to its object through the UI event system, which shows that a
// scripted press and release hit that element and not a neighbour.
class ClickProbe final : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// One field of each kind that expect-value reads.
class ScriptValueProbe final : public Component {
public:
    float speed = 0.5f;
    int count = 3;
    bool pressed = true;
    std::string label = "Up";
    SliderDirection direction = SliderDirection::BottomToTop;
    // A vec3 is the kind expect-value refuses to compare. The field is here to provoke that
    // message.
    glm::vec3 offset{0.0f};
};

}  // namespace
}  // namespace spn

// Makes the component and its fields known by name, which is how a script line such as
// "expect-value Probe ScriptValueProbe.speed 0.5" finds them. The order of the Field calls shows
// in the parser's error for an unknown field, which lists the names in this order, so reordering
// them breaks that expectation.
SPN_REGISTER_COMPONENT(spn::ScriptValueProbe, [](spn::TypeBuilder<spn::ScriptValueProbe>& t) {
    using spn::ScriptValueProbe;
    t.Field("speed", &ScriptValueProbe::speed);
    t.Field("count", &ScriptValueProbe::count);
    t.Field("pressed", &ScriptValueProbe::pressed);
    t.Field("label", &ScriptValueProbe::label);
    t.Field("direction", &ScriptValueProbe::direction);
    t.Field("offset", &ScriptValueProbe::offset);
});

namespace spn {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty world. Within a test
// the runner is replaced by each Play while the world stays.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // Many scripts here are meant to fail, and a failure is logged as an error, so logging to
    // stderr is off while a test runs and back on afterwards. LogCapture still sees the lines.
    void SetUp() override { LogToStderr(false); }
    void TearDown() override { LogToStderr(true); }

    // Runs a script to its end (or a frame cap) the way the app does: commands, then a frame.
    ScriptStatus Play(const std::string& text, int maxFrames = 2000) {
        ParsedScript parsed = ParseScript(text, "test.script");
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a status. The check for an empty error list keeps front() from
        // being called on nothing.
        EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front().message);
        // The previous runner goes away here, so failure() and line() describe the latest script
        // and must be read before the next Play.
        runner = std::make_unique<ScriptRunner>(world, std::move(parsed.script));
        // Records the requested file name instead of writing an image, so a test can check which
        // screenshots a script asked for.
        runner->screenshot = [this](const std::filesystem::path& file) { screenshots.push_back(file.string()); };
        // Counts the world steps, not the calls to BeforeFrame: the loop breaks before Step once
        // the script has ended, so a script made up of instant commands leaves 0. A script that
        // reaches the cap returns whatever status it has then, and the caller's comparison reports
        // it.
        for (frames = 0; frames < maxFrames; ++frames) {
            if (runner->BeforeFrame() != ScriptStatus::Running) break;
            world.Step(kFrame);
        }
        return runner->status();
    }

    // Must be called before the Play whose input is to be seen, as the probe records from the
    // first step after it is created. The world owns the component, and the reference stays good
    // while that object lives.
    InputProbe& Probe() { return world.CreateObject("Probe").AddComponent<InputProbe>(); }

    // Plays the cases in order in the same world, so a case must not depend on a state that an
    // earlier one changed. The trace adds the script text to a failed check, since the line number
    // alone would not tell the cases apart.
    void ExpectFailures(std::span<const Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script);
            EXPECT_EQ(Play(c.script), ScriptStatus::Failed);
            EXPECT_EQ(runner->failure(), c.failure);
        }
    }

    World world;
    std::unique_ptr<ScriptRunner> runner;
    std::vector<std::string> screenshots;
    int frames = 0;
};

TEST_F(ScriptRunnerTest, WaitsEndWhenTheirConditionHoldsAndFailWithLineAfterTheTimeout) {
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& panel = world.CreateObject("Panel", &canvas.transform());
    panel.SetActive(false);
    Reveal& reveal = world.CreateObject("Driver").AddComponent<Reveal>();
    reveal.target = &panel;
    reveal.showAfter = 5;
    // The log line comes three frames after the panel appears, so the second wait has already
    // begun when it is written. The order of the two thresholds matches the order of the two
    // waits.
    reveal.logAfter = 8;

    // A log line is matched once: the second wait needs a second line, and times out.
    EXPECT_EQ(Play("wait-object Canvas/Panel\nwait-log \"Completed = 3\"\nwait-log \"Completed = 3\" 0.2\n"),
              ScriptStatus::Failed);
    EXPECT_EQ(runner->failure(), "test.script:3: wait-log: no log line containing \"Completed = 3\" after 0.2 s");
    // Eight frames until the log line, then 0.2 s at 0.02 s a frame, which is 10 more for the
    // third wait to time out.
    EXPECT_EQ(frames, 8 + 10);  // the first waits ended on the frames that met them

    EXPECT_EQ(Play("# header\n\nwait-object Canvas/Missing 0.5\n"), ScriptStatus::Failed);
    EXPECT_EQ(runner->failure(), "test.script:3: wait-object: no object at \"Canvas/Missing\" after 0.5 s");
    EXPECT_EQ(frames, 25);  // 0.5 s of 0.02 s frames

    // The driver showed the panel in the first script, so it is hidden again. Its frame count is
    // well past 5 by now and will not reveal the panel a second time. An object that exists but is
    // inactive gets a different message from one that is missing.
    panel.SetActive(false);
    EXPECT_EQ(Play("wait-object Canvas/Panel 0.1\n"), ScriptStatus::Failed);
    EXPECT_EQ(runner->failure(), "test.script:1: wait-object: \"Canvas/Panel\" is still inactive after 0.1 s");
}

TEST_F(ScriptRunnerTest, WaitAndFramesCountTheClockAndTheFrames) {
    EXPECT_EQ(Play("wait 1\nframes 3\n"), ScriptStatus::Finished);
    // 1 s is 50 frames, and the frames command adds 3.
    EXPECT_EQ(frames, 53);
    // The script's clock is unscaled: a paused game still moves on and still times out.
    world.time.timeScale = 0.0f;
    EXPECT_EQ(Play("wait 0.1\nwait-object Nowhere 0.1\n"), ScriptStatus::Failed);
    // Five frames for the wait and five for the timeout of wait-object. With a scaled clock
    // neither would end, and the run would go on to Play's frame cap.
    EXPECT_EQ(frames, 10);
}

TEST_F(ScriptRunnerTest, TapDragAndHoldPressTheMouseOnTheDesktop) {
    InputProbe& probe = Probe();
    ASSERT_EQ(Play("tap-at 100 50\n"), ScriptStatus::Finished);
    // A tap takes two frames, one with the button going down and one with it coming up, so the
    // game sees both edges in separate updates.
    ASSERT_EQ(probe.frames.size(), 2u);
    EXPECT_TRUE(probe.frames[0].mouseDown);
    EXPECT_EQ(probe.frames[0].mouse, glm::vec2(100, 50));
    EXPECT_TRUE(probe.frames[1].mouseUp);
    EXPECT_EQ(probe.frames[0].touches, 0);

    // The probe still holds the frames of the tap. Without clearing them the indices below would
    // not start at the drag's press.
    probe.frames.clear();
    ASSERT_EQ(Play("drag 0 0 to 100 200 0.1\n"), ScriptStatus::Finished);
    ASSERT_EQ(probe.frames.size(), 7u);  // press, five moves over 0.1 s (the last at the end), release
    EXPECT_TRUE(probe.frames[0].mouseDown);
    EXPECT_EQ(probe.frames[0].mouse, glm::vec2(0, 0));
    // Frame 0 is the press, so frame 3 is the third of five moves: 200 * 3 / 5 = 120.
    EXPECT_NEAR(probe.frames[3].mouse.y, 120.0f, 0.01f);  // three fifths of the way
    // The pointer reaches the end point with the button still held, and the release comes one
    // frame later at the same point. A drop target is therefore under the pointer before the
    // button goes up.
    EXPECT_TRUE(probe.frames[5].mouseHeld);
    EXPECT_EQ(probe.frames[5].mouse, glm::vec2(100, 200));
    EXPECT_TRUE(probe.frames[6].mouseUp);
    EXPECT_EQ(probe.frames[6].mouse, glm::vec2(100, 200));

    probe.frames.clear();
    ASSERT_EQ(Play("hold 5 5 0.2\n"), ScriptStatus::Finished);
    int held = 0;
    // Counts the held frames rather than the recorded ones, because the frame of the release is
    // recorded too and does not count as held.
    for (const Seen& s : probe.frames) held += s.mouseHeld ? 1 : 0;
    EXPECT_EQ(held, 10);  // 0.2 s of frames
    EXPECT_TRUE(probe.frames.back().mouseUp);
}

TEST_F(ScriptRunnerTest, OnAPhoneThePointerIsAFinger) {
    world.recordingPlatform().mobile = true;
    InputProbe& probe = Probe();
    ASSERT_EQ(Play("tap-at 30 40\ndrag 0 0 to 10 0 0.02\n"), ScriptStatus::Finished);
    std::vector<TouchPhase> phases;
    for (const Seen& s : probe.frames) {
        EXPECT_FALSE(s.mouseHeld || s.mouseUp);
        // Frames without a touch keep the default phase Canceled, so they are left out of the
        // list.
        if (s.touches > 0) phases.push_back(s.phase);
    }
    EXPECT_EQ(probe.frames[0].touch, glm::vec2(30, 40));
    // The tap gives Began and Ended. The drag lasts 0.02 s, a single frame, so it has one Moved
    // between its own Began and Ended.
    const std::vector<TouchPhase> expected{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Moved,
                                           TouchPhase::Ended};
    EXPECT_EQ(phases, expected);
}

// What a gesture reader sees of a stroke: one finger landing at the start, moving along the
// line frame by frame, and lifting at the end, with no mouse button. A swipe is that finger on
// the desktop too; a drag is that finger on a phone.
TEST_F(ScriptRunnerTest, ASwipeAndAPhonesDragAreOneFingersPath) {
    InputProbe& probe = Probe();
    // Checks the recorded frames of one stroke: a landing, the given number of moves, and a lift,
    // hence moves + 2. It clears the probe at the end so that the next stroke starts at index 0. A
    // failed ASSERT leaves only this lambda, and the frames are then not cleared.
    auto expectFingerPath = [&](glm::vec2 from, glm::vec2 to, size_t moves) {
        ASSERT_EQ(probe.frames.size(), moves + 2);
        EXPECT_EQ(probe.frames.front().phase, TouchPhase::Began);
        EXPECT_EQ(probe.frames.front().touch, from);
        float travelled = 0.0f;
        for (size_t i = 1; i <= moves; ++i) {
            const Seen& s = probe.frames[i];
            EXPECT_EQ(s.phase, TouchPhase::Moved) << "frame " << i;
            const float along = glm::distance(s.touch, from);
            // The distance from the start must grow with each move, so a finger that stalls for a
            // frame or steps back is caught, while the exact spacing of the moves is left open.
            EXPECT_GT(along, travelled) << "frame " << i;
            travelled = along;
        }
        // The last move already lies on the end point, and the lift stays there. The lifting frame
        // still reports one touch, as the loop below requires.
        EXPECT_EQ(probe.frames[moves].touch, to);
        EXPECT_EQ(probe.frames.back().phase, TouchPhase::Ended);
        EXPECT_EQ(probe.frames.back().touch, to);
        for (const Seen& s : probe.frames) {
            EXPECT_EQ(s.touches, 1);
            EXPECT_FALSE(s.mouseDown || s.mouseHeld || s.mouseUp);
        }
        probe.frames.clear();
    };
    ASSERT_EQ(Play("swipe 100 100 to 100 400 0.1\n"), ScriptStatus::Finished);
    expectFingerPath({100, 100}, {100, 400}, 5);  // five moves over 0.1 s of 0.02 s frames
    ASSERT_EQ(Play("swipe 100 100 to 300 100\n"), ScriptStatus::Finished);
    expectFingerPath({100, 100}, {300, 100}, 10);  // the default 0.2 s

    // From here on a drag, which pressed the mouse on the desktop, has to pass the same check as a
    // swipe. 0.06 s gives three moves.
    world.recordingPlatform().mobile = true;
    ASSERT_EQ(Play("drag 640 100 to 640 500 0.06\n"), ScriptStatus::Finished);
    expectFingerPath({640, 100}, {640, 500}, 3);
}

TEST_F(ScriptRunnerTest, APinchSpreadsTwoFingersAcrossTheTargetOnAnyPlatform) {
    InputProbe& probe = Probe();
    ASSERT_EQ(Play("pinch 640 360 100 300 0.1\n"), ScriptStatus::Finished);
    ASSERT_EQ(probe.frames.size(), 7u);  // landing, five moves over 0.1 s, lifting
    EXPECT_EQ(probe.frames[0].touches, 2);
    EXPECT_EQ(probe.frames[0].phase, TouchPhase::Began);
    // The two numbers after the centre are the distances between the fingers at the start and the
    // end. A distance of 100 around x = 640 puts them at 590 and 690, on a level line.
    EXPECT_EQ(probe.frames[0].touch, glm::vec2(590, 360));
    EXPECT_EQ(probe.frames[0].secondTouch, glm::vec2(690, 360));
    EXPECT_EQ(probe.frames[3].phase, TouchPhase::Moved);
    // The third of five moves from 100 to 300: 100 + 200 * 3 / 5 = 220.
    EXPECT_NEAR(probe.frames[3].secondTouch.x - probe.frames[3].touch.x, 220.0f, 0.01f);  // three fifths
    EXPECT_EQ(probe.frames[5].secondTouch.x - probe.frames[5].touch.x, 300.0f);
    EXPECT_EQ(probe.frames[6].phase, TouchPhase::Ended);
    EXPECT_FALSE(probe.frames[0].mouseHeld);

    // On a phone a press holds finger 0, which a pinch cannot take over.
    world.recordingPlatform().mobile = true;
    const Case held[] = {{"press 10 10\npinch 640 360 300 100",
                          "test.script:2: pinch: a press holds finger 0 down; release it first"}};
    ExpectFailures(held);
}

TEST_F(ScriptRunnerTest, PointerTargetsMustBeLiveVisibleObjects) {
    world.CreateObject("Hidden").SetActive(false);
    world.CreateObject("Crate");
    const Case cases[] = {
        {"tap Canvas/Play", "test.script:1: tap: no object at \"Canvas/Play\""},
        {"hold Hidden 1", "test.script:1: hold: \"Hidden\" is inactive, so nothing of it can be touched"},
        {"drag 1 1 to Crate", "test.script:1: drag: \"Crate\": it is not a UI element and there is no main camera"},
    };
    // Not done with ExpectFailures because the frame count matters too: a target is looked up when
    // its command starts, and a bad one fails the script before a single frame is stepped. To wait
    // for an object a script uses wait-object first.
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.script), ScriptStatus::Failed);
        EXPECT_EQ(runner->failure(), c.failure);
        EXPECT_EQ(frames, 0);
    }
}

// A button-sized image on a screen canvas, 200 x 80 at (640, 260) on the default 1280 x 720 screen.
GameObject& AddButton(World& world, const char* name, glm::vec2 position) {
    GameObject* canvas = world.FindByPath("Canvas");
    if (canvas == nullptr) {
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    GameObject& button = world.CreateObject(name, &canvas->transform());
    RectTransform& rect = button.AddComponent<RectTransform>();
    rect.sizeDelta = {200.0f, 80.0f};
    // An offset from the middle of the canvas, which is (640, 360), with y pointing up. {0, -100}
    // lands at (640, 260) and covers y from 220 to 300, while {0, 100} lands at (640, 460) and
    // covers 420 to 500, so the two buttons of the test below do not overlap.
    rect.SetAnchoredPosition(position);
    button.AddComponent<Image>();
    button.AddComponent<ClickProbe>();
    return button;
}

TEST_F(ScriptRunnerTest, TapFindsUiElementsAndSceneObjectsOnTheScreen) {
    ClickProbe& play = *AddButton(world, "Play", {0.0f, -100.0f}).GetComponent<ClickProbe>();
    ClickProbe& quit = *AddButton(world, "Quit", {0.0f, 100.0f}).GetComponent<ClickProbe>();
    EXPECT_EQ(Play("tap Canvas/Play\n"), ScriptStatus::Finished);
    EXPECT_EQ(play.clicks, 1);
    EXPECT_EQ(quit.clicks, 0);
    world.recordingPlatform().mobile = true;  // the same with a finger
    // The second tap aims at bare screen coordinates, which are the middle of Play, so Play's
    // count rises to 2 and Quit's stays at 1.
    EXPECT_EQ(Play("tap Canvas/Quit\ntap-at 640 260\n"), ScriptStatus::Finished);
    EXPECT_EQ(quit.clicks, 1);
    EXPECT_EQ(play.clicks, 2);
    world.recordingPlatform().mobile = false;

    // Scene objects are projected through the main camera, which looks down +Z.
    GameObject& eye = world.CreateObject("Main Camera");
    // The camera is found by this tag. It stays at the origin, so Wheel on its axis projects to
    // the middle of the screen, (640, 360). Behind has a negative depth, and Aside, 100 to the
    // side at a depth of 10, falls far outside the view.
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    world.CreateObject("Wheel").transform().SetPosition({0.0f, 0.0f, 10.0f});
    world.CreateObject("Behind").transform().SetPosition({0.0f, 0.0f, -10.0f});
    world.CreateObject("Aside").transform().SetPosition({100.0f, 0.0f, 10.0f});
    // Created only now, so that frames.front() is the press on Wheel and not one of the earlier
    // taps.
    InputProbe& probe = Probe();
    EXPECT_EQ(Play("tap Wheel\n"), ScriptStatus::Finished);
    EXPECT_NEAR(probe.frames.front().mouse.x, 640.0f, 0.01f);
    EXPECT_NEAR(probe.frames.front().mouse.y, 360.0f, 0.01f);
    EXPECT_EQ(Play("tap Behind\n"), ScriptStatus::Failed);
    EXPECT_EQ(runner->failure(), "test.script:1: tap: \"Behind\": it is behind the main camera");
    EXPECT_EQ(Play("tap Aside\n"), ScriptStatus::Failed);
    // Checks the message only up to the opening bracket, since the coordinates after it depend on
    // the camera's projection.
    EXPECT_NE(runner->failure().find("\"Aside\": it is off the screen, at ("), std::string::npos) << runner->failure();
}

TEST_F(ScriptRunnerTest, ScenesLoadByNameAndAreWaitedFor) {
    // The asset root and the build list have to be set before the first load-scene, which resolves
    // scene names through them. The scripts below also show that scene names match whatever their
    // case: "automation menu" and "empty" both succeed.
    world.Get<AssetCache>().SetRoot(test::Fixture("automation"));
    world.Get<SceneManager>().SetBuildListPath("build.json");

    // The fixture's Play button opens its level panel through the scene's own event wiring.
    EXPECT_EQ(Play("load-scene \"automation menu\"\nwait-scene \"Automation Menu\"\n"
                   "expect-text Canvas/Menu/Play Play\ntap Canvas/Menu/Play\nexpect-active Canvas/Levels true\n"
                   "load-scene Empty\nwait-scene empty 1\nexpect-active Floor true\n"),
              ScriptStatus::Finished);
    EXPECT_EQ(world.FindByPath("Canvas"), nullptr);  // the menu went with its scene

    EXPECT_EQ(Play("wait-scene Gameplay 0.1\n"), ScriptStatus::Failed);
    EXPECT_EQ(runner->failure(),
              "test.script:1: wait-scene: the active scene is \"Empty\", not \"Gameplay\", after 0.1 s");
    EXPECT_EQ(Play("load-scene Gameplay\n"), ScriptStatus::Failed);
    EXPECT_EQ(runner->failure(), "test.script:1: load-scene: scene \"Gameplay\" did not load (the log above says why)");
    // A load that fails leaves the current scene active instead of an empty world.
    EXPECT_EQ(world.Get<SceneManager>().ActiveSceneName(), "Empty");
}

TEST_F(ScriptRunnerTest, KeysAxesButtonsAndTyping) {
    InputProbe& probe = Probe();
    ASSERT_EQ(Play("key space press\nkey space down\nframes 2\nkey space up\n"), ScriptStatus::Finished);
    std::vector<std::string> seen;
    // Spells out each frame as letters: D for the key going down, H for held, U for coming up.
    // "press" gives DH and U, "down" gives DH, the two waiting frames give H each, and "up" gives
    // U, six frames in total.
    for (const Seen& s : probe.frames)
        seen.push_back(std::string(s.keyDown ? "D" : "") + (s.keyHeld ? "H" : "") + (s.keyUp ? "U" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"DH", "U", "DH", "H", "H", "U"}));

    probe.frames.clear();
    ASSERT_EQ(Play("axis Horizontal -0.5\nbutton Fire down\nbutton Fire up\naxis Horizontal 0\n"),
              ScriptStatus::Finished);
    // Each of these commands takes one frame of its own, so frame 1 has the button down and frame
    // 2 has it up. The axis keeps its value until a command changes it.
    ASSERT_EQ(probe.frames.size(), 4u);
    EXPECT_EQ(probe.frames[0].axis, -0.5f);
    EXPECT_TRUE(probe.frames[1].button);
    EXPECT_FALSE(probe.frames[2].button);
    EXPECT_EQ(probe.frames[3].axis, 0.0f);

    probe.frames.clear();
    ASSERT_EQ(Play("type \"Hi 5!\"\n"), ScriptStatus::Finished);
    std::string typed;
    bool shiftWithH = false;
    for (const Seen& s : probe.frames) {
        typed += s.typed;
        // The H of the script arrives as the key "h" with Shift held, so the two have to be seen
        // in the same frame.
        if (s.typed == "h") shiftWithH = s.shift;
    }
    EXPECT_EQ(typed, "hi 5!");
    EXPECT_TRUE(shiftWithH);
    EXPECT_FALSE(probe.frames.back().shift);
    // Five characters at two frames each, one for the key going down and one for it coming up.
    // Shift must not stay held after the last of them.
    EXPECT_EQ(probe.frames.size(), 10u);
}

TEST_F(ScriptRunnerTest, SettingsActiveFlagsTextsAndLogChecks) {
    GameObject& menu = world.CreateObject("Menu");
    world.CreateObject("Play", &menu.transform());
    world.prefs().SetInt("reward", 500);
    // Logged before a script starts, so that the expect-log case at the end has an older line to
    // ignore.
    Log("Unlocked");
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    world.CreateObject("Score", &canvas.transform()).AddComponent<Text>().text = "500";
    GameObject& next = world.CreateObject("Next", &canvas.transform());
    next.AddComponent<Image>();
    // Next has no Text of its own. "expect-text Canvas/Next" finds this one because it is the
    // single Text below it, while Canvas has two below it, Score and this label, and is refused as
    // ambiguous.
    world.CreateObject("Label", &next.transform()).AddComponent<Text>().text = "Next Level";

    // The last line would fail, since reward is 500 and not 1. The script still finishes because
    // quit ends it before that line is reached.
    EXPECT_EQ(
        Play("expect-setting reward 500\nset-setting Activity 2\nexpect-setting Activity 2\n"
             "expect-active Menu/Play true\nexpect-text Canvas/Score 500\nexpect-text Canvas/Next \"Next Level\"\n"
             "screenshot shot.png\nquit\nexpect-setting reward 1\n"),
        ScriptStatus::Finished);
    EXPECT_EQ(world.prefs().GetInt("Activity"), 2);
    EXPECT_EQ(screenshots, std::vector<std::string>{"shot.png"});
    // Setting, checking, taking a screenshot and quitting all happen before the first frame is
    // stepped.
    EXPECT_EQ(frames, 0);

    // Play keeps its own active flag but is now inactive through its parent. The two situations
    // have separate messages, and the cases below need both.
    menu.SetActive(false);
    const Case cases[] = {
        {"expect-setting reward 1000", "test.script:1: expect-setting: setting \"reward\" is 500, expected 1000"},
        {"expect-active Menu/Play true",
         "test.script:1: expect-active: \"Menu/Play\" is inactive because a parent is inactive, expected active"},
        {"expect-active Menu false\nexpect-active Menu true",
         "test.script:2: expect-active: \"Menu\" is inactive, expected active"},
        {"expect-active Menu/Quit false", "test.script:1: expect-active: no object at \"Menu/Quit\""},
        {"expect-text Menu/Play \"Play\"", "test.script:1: expect-text: \"Menu/Play\": it has no UI Text component"},
        {"expect-text Canvas/Score 50", "test.script:1: expect-text: \"Canvas/Score\" shows \"500\", expected \"50\""},
        {"expect-text Canvas \"\"",
         "test.script:1: expect-text: \"Canvas\": it has no Text of its own and 2 below it; name the one to check"},
        // Only lines logged while the script runs count.
        {"expect-log Unlocked", "test.script:1: expect-log: no log line containing \"Unlocked\""},
    };
    ExpectFailures(cases);
}

TEST_F(ScriptRunnerTest, ExpectPositionReadsTheWorldPositionWithinTheTolerance) {
    GameObject& lift = world.CreateObject("Lift");
    lift.transform().SetPosition({1.0f, 2.0f, 0.0f});
    // A child offset of (0, 0.5, -1) below (1, 2, 0) gives the world position (1, 2.5, -1), so a
    // check that read the local position would fail.
    world.CreateObject("Carriage", &lift.transform()).transform().SetLocalPosition({0.0f, 0.5f, -1.0f});
    // Without a fourth number the tolerance is 0.01: 2.505 is 0.005 away and passes, while 2.52 in
    // the cases below is 0.02 away and fails. The last line passes because its own tolerance of
    // 0.25 covers the 0.2 in x.
    EXPECT_EQ(Play("expect-position Lift/Carriage 1 2.5 -1\nexpect-position Lift/Carriage 1 2.505 -1\n"
                   "expect-position Lift 1.2 2 0 0.25\n"),
              ScriptStatus::Finished);
    const Case cases[] = {
        {"expect-position Lift/Carriage 1 2.52 -1",
         "test.script:1: expect-position: \"Lift/Carriage\" is at (1, 2.5, -1), expected (1, 2.52, -1) within 0.01"},
        {"expect-position Lift 1 2 0.2 0.1",
         "test.script:1: expect-position: \"Lift\" is at (1, 2, 0), expected (1, 2, 0.2) within 0.1"},
        {"expect-position Crane 0 0 0", "test.script:1: expect-position: no object at \"Crane\""},
    };
    ExpectFailures(cases);
}

TEST_F(ScriptRunnerTest, ExpectValueComparesARegisteredFieldAsItsKind) {
    GameObject& probe = world.CreateObject("Probe");
    probe.AddComponent<ScriptValueProbe>();
    world.CreateObject("Empty");
    // A base's field is the component's too: a slider's interactable is its Selectable's.
    Slider& slider = world.CreateObject("Bar").AddComponent<Slider>();
    slider.SetValue(0.25f);
    // Numbers are compared with a small tolerance, so 0.5004 passes for 0.5 while 0.51 below does
    // not. Texts are compared exactly, including their case, and an enum is compared by the name
    // of its value.
    EXPECT_EQ(Play("expect-value Probe ScriptValueProbe.speed 0.5\nexpect-value Probe ScriptValueProbe.speed 0.5004\n"
                   "expect-value Probe ScriptValueProbe.count 3\nexpect-value Probe ScriptValueProbe.pressed true\n"
                   "expect-value Probe ScriptValueProbe.label Up\n"
                   "expect-value Probe ScriptValueProbe.direction BottomToTop\n"
                   "expect-value Bar Slider.value 0.25\nexpect-value Bar Slider.interactable true\n"
                   "expect-value Bar Selectable.interactable true\n"),
              ScriptStatus::Finished);

    const Case cases[] = {
        {"expect-value Probe ScriptValueProbe.speed 0.51",
         "test.script:1: expect-value: \"Probe\" has ScriptValueProbe.speed 0.5, expected 0.51"},
        {"expect-value Probe ScriptValueProbe.count 4",
         "test.script:1: expect-value: \"Probe\" has ScriptValueProbe.count 3, expected 4"},
        {"expect-value Probe ScriptValueProbe.pressed false",
         "test.script:1: expect-value: \"Probe\" has ScriptValueProbe.pressed true, expected false"},
        {"expect-value Probe ScriptValueProbe.label up",
         "test.script:1: expect-value: \"Probe\" has ScriptValueProbe.label \"Up\", expected \"up\""},
        {"expect-value Probe ScriptValueProbe.direction TopToBottom",
         "test.script:1: expect-value: \"Probe\" has ScriptValueProbe.direction \"BottomToTop\", expected "
         "\"TopToBottom\""},
        // A value that is not of the field's kind says so rather than reading as unequal.
        {"expect-value Probe ScriptValueProbe.pressed \"true\"",
         "test.script:1: expect-value: ScriptValueProbe.pressed is true or false, not \"true\""},
        {"expect-value Probe ScriptValueProbe.count three",
         "test.script:1: expect-value: ScriptValueProbe.count is a number, not \"three\""},
        {"expect-value Probe ScriptValueProbe.offset 0",
         "test.script:1: expect-value: ScriptValueProbe.offset is a vec3, which expect-value does not compare (it "
         "compares numbers, true/false, texts and names)"},
        {"expect-value Empty ScriptValueProbe.speed 0.5",
         "test.script:1: expect-value: \"Empty\" has no ScriptValueProbe"},
        {"expect-value Nowhere ScriptValueProbe.speed 0.5", "test.script:1: expect-value: no object at \"Nowhere\""},
    };
    ExpectFailures(cases);

    // A misspelt component or field stops the script before it runs.
    const ParsedScript parsed = ParseScript(
        "expect-value Probe ScriptValueProb.speed 1\nexpect-value Probe ScriptValueProbe.sped 1\n"
        "expect-value Probe speed 1\n",
        "test.script");
    // ParseScript is called directly, because Play expects a script that parses. All three lines
    // are reported, so the parser goes on after an error, and the ASSERT protects the indexing
    // below.
    ASSERT_EQ(parsed.errors.size(), 3u);
    EXPECT_EQ(parsed.errors[0].message,
              "test.script:1: expect-value: no component type \"ScriptValueProb\" is registered");
    EXPECT_EQ(
        parsed.errors[1].message,
        "test.script:2: expect-value: ScriptValueProbe has no field \"sped\" (it has speed, count, pressed, label, "
        "direction, offset)");
    EXPECT_EQ(parsed.errors[2].message, "test.script:3: expect-value: expected Component.field, got \"speed\"");
}

TEST_F(ScriptRunnerTest, AFailureIsLoggedAsAnError) {
    // Must exist before Play, since the error is logged while the script runs.
    LogCapture log;
    EXPECT_EQ(Play("frames 2\nexpect-setting missing 7\n"), ScriptStatus::Failed);
    // A setting that was not stored reads as 0, so a misspelt name shows up as a wrong value and
    // not as a missing setting.
    EXPECT_TRUE(log.Contains("error: test.script:2: expect-setting: setting \"missing\" is 0, expected 7"));
    EXPECT_EQ(runner->line(), 2);
}

}  // namespace
}  // namespace spn
