/*
 * Plays a parsed script against a running world, one command at a time. BeforeFrame, meant to be
 * called once a frame, runs the command at index_ through the Run overload for its action, which
 * answers Done, NextFrame or Fail. Done moves on within the same call, NextFrame keeps the command
 * for the next one, and Fail ends the script. A Run overload is called afresh each frame, so what
 * it must remember lives in a CommandState made new for each command; pressedAt_ and logCursor_
 * belong to the runner because they carry over between commands.
 */
#include "engine/automation/ScriptRunner.hpp"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "engine/automation/ScreenPoint.hpp"
#include "engine/automation/ScriptPointer.hpp"
#include "engine/automation/ScriptTexts.hpp"
#include "engine/automation/ScriptValues.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"

namespace spn {

namespace {

// Clock sums of float frame times land a hair short of round numbers.
constexpr double kTimeSlack = 1e-6;

// A script's scene name matches the active one exactly or ignoring case, as the build list
// matches names ("GamePlay" is "Gameplay").
bool SceneNamesMatch(std::string_view active, std::string_view wanted) {
    // The size test must come first, since std::equal is given no end for wanted and would read
    // past a shorter name.
    return active.size() == wanted.size() &&
           std::equal(active.begin(), active.end(), wanted.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// How far through its seconds a command that moves fingers is, 0 to 1; at once when it takes none.
float Progress(double elapsed, float seconds) {
    // Zero seconds returns early, which also avoids dividing by zero. A late frame is capped: 0.7
    // s into a 0.5 s stroke gives 1, not 1.4.
    return seconds <= 0.0f ? 1.0f : static_cast<float>(std::min(1.0, (elapsed + kTimeSlack) / seconds));
}

}  // namespace

// What a command carries across the frames it spans.
struct ScriptRunner::CommandState {
    int phase = 0;
    double start = 0.0;  // the clock when the command began
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    size_t count = 0;
    std::string reason;  // why it failed
};

ScriptRunner::ScriptRunner(World& world, Script script)
    : world_(world), script_(std::move(script)), log_(std::make_unique<LogCapture>()) {}

// Defined here, after CommandState is complete, because a unique_ptr to it cannot be destroyed
// otherwise.
ScriptRunner::~ScriptRunner() = default;

// index_ equals the command count once all have run, so it is held to the last command. 0 means an
// empty script.
int ScriptRunner::line() const {
    if (script_.commands.empty()) return 0;
    return script_.commands[std::min(index_, script_.commands.size() - 1)].line;
}

double ScriptRunner::Now() const { return world_.time.unscaledTime; }

bool ScriptRunner::Touch() const { return world_.platform().IsMobile(); }

// Commands that need no frame run back to back in one call: an expect followed by a tap checks and
// presses in the same frame. Once the status is no longer Running, further calls only return it.
ScriptStatus ScriptRunner::BeforeFrame() {
    while (status_ == ScriptStatus::Running && index_ < script_.commands.size()) {
        const ScriptCommand& command = script_.commands[index_];
        if (!state_) {
            state_ = std::make_unique<CommandState>();
            state_->start = Now();
        }
        const Step step = std::visit([&](const auto& action) { return Run(action, *state_); }, command.action);
        if (step == Step::NextFrame) return status_;
        if (step == Step::Fail) {
            failure_ = fmt::format("{}:{}: {}: {}", script_.name, command.line, command.name, state_->reason);
            LogError(failure_);
            status_ = ScriptStatus::Failed;
            return status_;
        }
        state_.reset();
        ++index_;
    }
    // Quit has already set Finished by now; this covers running out of commands, including an
    // empty script on its first call.
    if (status_ == ScriptStatus::Running) status_ = ScriptStatus::Finished;
    return status_;
}

// Called each frame with a fresh check. A condition met on the very frame the timeout runs out
// still passes, since it is tested first. With a start of 10 and a timeout of 5, an unmet one
// fails once the clock reaches 15, give or take the slack.
ScriptRunner::Step ScriptRunner::WaitUntil(bool met, float timeout, CommandState& s, const std::string& reason) {
    if (met) return Step::Done;
    if (Now() - s.start + kTimeSlack >= timeout) {
        s.reason = fmt::format("{} after {} s", reason, timeout);
        return Step::Fail;
    }
    return Step::NextFrame;
}

GameObject* ScriptRunner::FindObject(const std::string& path, CommandState& s) {
    GameObject* object = world_.FindByPath(path);
    if (object == nullptr) s.reason = fmt::format("no object at \"{}\"", path);
    return object;
}

// Returns false with the reason set. An object's point is worked out once per call and callers
// keep it, so an object that moves later is not followed.
bool ScriptRunner::Locate(const script::Target& target, glm::vec2& point, CommandState& s) {
    if (!target.path) {
        point = target.point;
        return true;
    }
    GameObject* object = FindObject(*target.path, s);
    if (object == nullptr) return false;
    if (!object->activeInHierarchy()) {
        s.reason = fmt::format("\"{}\" is inactive, so nothing of it can be touched", *target.path);
        return false;
    }
    ScreenPointResult found = FindScreenPoint(world_, *object);
    if (!found.point) {
        s.reason = fmt::format("\"{}\": {}", *target.path, found.whyNot);
        return false;
    }
    point = *found.point;
    return true;
}

// Finds the first unread line holding text and marks it and the lines before it as read. With
// lines A, B, A, taking B sets the cursor to 2, so the next A found is the last one. Without a
// match the cursor stays, and later commands can still find those lines.
bool ScriptRunner::TakeLogLine(const std::string& text) {
    const std::vector<std::string> lines = log_->Lines();
    for (size_t i = logCursor_; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) {
            logCursor_ = i + 1;
            return true;
        }
    return false;
}

// --- waits ---

ScriptRunner::Step ScriptRunner::Run(const script::WaitScene& c, CommandState& s) {
    const std::string active = world_.Get<SceneManager>().ActiveSceneName();
    // Both reasons end in a comma because WaitUntil appends "after N s".
    const std::string reason = active.empty() ? fmt::format("no scene is loaded, not \"{}\",", c.name)
                                              : fmt::format("the active scene is \"{}\", not \"{}\",", active, c.name);
    return WaitUntil(SceneNamesMatch(active, c.name), c.timeout, s, reason);
}

ScriptRunner::Step ScriptRunner::Run(const script::WaitObject& c, CommandState& s) {
    // FindObject is not used, as a missing object is no failure until the timeout.
    const GameObject* object = world_.FindByPath(c.path);
    const bool met = object != nullptr && object->activeInHierarchy();
    const std::string reason =
        object ? fmt::format("\"{}\" is still inactive", c.path) : fmt::format("no object at \"{}\"", c.path);
    return WaitUntil(met, c.timeout, s, reason);
}

ScriptRunner::Step ScriptRunner::Run(const script::WaitLog& c, CommandState& s) {
    // A captured line from before this command began also counts, if no earlier command has read
    // past it.
    return WaitUntil(TakeLogLine(c.text), c.timeout, s, fmt::format("no log line containing \"{}\"", c.text));
}

ScriptRunner::Step ScriptRunner::Run(const script::Wait& c, CommandState& s) {
    return Now() - s.start + kTimeSlack >= c.seconds ? Step::Done : Step::NextFrame;
}

// For 2 frames, the first two calls each let a frame pass and the third finishes.
ScriptRunner::Step ScriptRunner::Run(const script::Frames& c, CommandState& s) {
    if (s.count >= static_cast<size_t>(c.count)) return Step::Done;
    ++s.count;
    return Step::NextFrame;
}

// --- pointer ---

ScriptRunner::Step ScriptRunner::Run(const script::Tap& c, CommandState& s) {
    ScriptPointer pointer(world_.input(), Touch());
    // Press and release go out in separate calls, and one more frame passes before the next
    // command, so that each gets a frame of its own.
    switch (s.phase++) {
        case 0:
            if (!Locate(c.target, s.from, s)) return Step::Fail;
            pointer.Press(s.from);
            return Step::NextFrame;
        case 1:
            pointer.Release(s.from);
            return Step::NextFrame;
        default:
            return Step::Done;
    }
}

ScriptRunner::Step ScriptRunner::Run(const script::Drag& c, CommandState& s) {
    return Stroke(ScriptPointer(world_.input(), Touch()), c.from, c.to, c.seconds, s);
}

ScriptRunner::Step ScriptRunner::Run(const script::Swipe& c, CommandState& s) {
    // Always touches, even where Touch() is false.
    return Stroke(ScriptPointer(world_.input(), true), c.from, c.to, c.seconds, s);
}

// Even with zero seconds this takes three frames: the press, one move straight to the end, and the
// release. The pointer can be rebuilt each frame, as it holds nothing but the input and the touch
// flag.
ScriptRunner::Step ScriptRunner::Stroke(ScriptPointer pointer, const script::Target& from, const script::Target& to,
                                        float seconds, CommandState& s) {
    switch (s.phase) {
        case 0:
            // Both ends are found before the press, so a failure leaves nothing held down.
            if (!Locate(from, s.from, s) || !Locate(to, s.to, s)) return Step::Fail;
            pointer.Press(s.from);
            s.start = Now();
            s.phase = 1;
            return Step::NextFrame;
        case 1: {
            const float t = Progress(Now() - s.start, seconds);
            pointer.MoveTo(s.from + (s.to - s.from) * t);
            if (t >= 1.0f) s.phase = 2;
            return Step::NextFrame;
        }
        case 2:
            pointer.Release(s.to);
            s.phase = 3;
            return Step::NextFrame;
        default:
            return Step::Done;
    }
}

ScriptRunner::Step ScriptRunner::Run(const script::Pinch& c, CommandState& s) {
    // Side by side across the target: finger 0 on the left, finger 1 on the right.
    Input& input = world_.input();
    auto place = [&](float distance, TouchPhase phase) {
        // Half the distance goes to each side: 100 pixels around x 400 puts the fingers at 350 and
        // 450.
        const glm::vec2 half{distance * 0.5f, 0.0f};
        input.QueueTouch(0, s.from - half, phase);
        input.QueueTouch(1, s.from + half, phase);
    };
    switch (s.phase) {
        case 0:
            // Only on touch does a press use finger 0; otherwise it holds the mouse button and a
            // pinch can go ahead.
            if (pressedAt_ && Touch()) {
                s.reason = "a press holds finger 0 down; release it first";
                return Step::Fail;
            }
            if (!Locate(c.target, s.from, s)) return Step::Fail;
            place(c.fromDistance, TouchPhase::Began);
            s.start = Now();
            s.phase = 1;
            return Step::NextFrame;
        case 1: {
            const float t = Progress(Now() - s.start, c.seconds);
            place(c.fromDistance + (c.toDistance - c.fromDistance) * t, TouchPhase::Moved);
            if (t >= 1.0f) s.phase = 2;
            return Step::NextFrame;
        }
        case 2:
            place(c.toDistance, TouchPhase::Ended);
            s.phase = 3;
            return Step::NextFrame;
        default:
            return Step::Done;
    }
}

ScriptRunner::Step ScriptRunner::Run(const script::Hold& c, CommandState& s) {
    ScriptPointer pointer(world_.input(), Touch());
    switch (s.phase) {
        case 0:
            if (!Locate(c.target, s.from, s)) return Step::Fail;
            pointer.Press(s.from);
            s.start = Now();
            s.phase = 1;
            return Step::NextFrame;
        case 1:
            // Time is checked from the call after the press, so zero seconds still holds for one
            // frame.
            if (Now() - s.start + kTimeSlack < c.seconds) return Step::NextFrame;
            pointer.Release(s.from);
            s.phase = 2;
            return Step::NextFrame;
        default:
            return Step::Done;
    }
}

ScriptRunner::Step ScriptRunner::Run(const script::Press& c, CommandState& s) {
    if (s.phase++ > 0) return Step::Done;
    glm::vec2 at;
    if (!Locate(c.target, at, s)) return Step::Fail;
    ScriptPointer pointer(world_.input(), Touch());
    // An earlier press is let go where it was made. This comes after Locate, so a target that is
    // not found leaves the old press as it was.
    if (pressedAt_) pointer.Release(*pressedAt_);
    pointer.Press(at);
    pressedAt_ = at;
    return Step::NextFrame;
}

ScriptRunner::Step ScriptRunner::Run(const script::Release&, CommandState& s) {
    if (s.phase++ > 0) return Step::Done;
    if (!pressedAt_) {
        s.reason = "nothing is pressed";
        return Step::Fail;
    }
    ScriptPointer(world_.input(), Touch()).Release(*pressedAt_);
    pressedAt_.reset();
    return Step::NextFrame;
}

// --- keys, axes, buttons ---

ScriptRunner::Step ScriptRunner::Run(const script::Key& c, CommandState& s) {
    // Down and up send one event and jump to phase 2; press goes through phase 1, where the key
    // comes up a frame later. After down, the runner sends no key-up of its own.
    if (s.phase == 0) {
        world_.input().QueueKey(c.key, c.action != script::KeyAction::Up);
        s.phase = c.action == script::KeyAction::Press ? 1 : 2;
        return Step::NextFrame;
    }
    if (s.phase == 1) {
        world_.input().QueueKey(c.key, false);
        s.phase = 2;
        return Step::NextFrame;
    }
    return Step::Done;
}

ScriptRunner::Step ScriptRunner::Run(const script::Axis& c, CommandState& s) {
    if (s.phase++ > 0) return Step::Done;
    world_.input().SetVirtualAxis(c.name, c.value);
    return Step::NextFrame;
}

ScriptRunner::Step ScriptRunner::Run(const script::Button& c, CommandState& s) {
    if (s.phase++ > 0) return Step::Done;
    world_.input().SetVirtualButton(c.name, c.down);
    return Step::NextFrame;
}

// For "Hi": count 0 presses Left Shift and h, 1 lifts both, 2 presses i, 3 lifts it, and 4 is past
// the text and ends the command.
ScriptRunner::Step ScriptRunner::Run(const script::Type& c, CommandState& s) {
    // Two frames a character: down, then up. Capitals are typed with Left Shift held.
    const size_t character = s.count / 2;
    if (character >= c.text.size()) return Step::Done;
    const char typed = c.text[character];
    const bool capital = std::isupper(static_cast<unsigned char>(typed)) != 0;
    // Characters are used directly as key codes, letters by their lower-case form; ParseType lets
    // through only ASCII 32 to 126.
    const auto key = static_cast<KeyCode>(std::tolower(static_cast<unsigned char>(typed)));
    const bool down = s.count % 2 == 0;
    Input& input = world_.input();
    if (capital && down) input.QueueKey(KeyCode::LeftShift, true);
    input.QueueKey(key, down);
    if (capital && !down) input.QueueKey(KeyCode::LeftShift, false);
    ++s.count;
    return Step::NextFrame;
}

// --- checks and settings ---

ScriptRunner::Step ScriptRunner::Run(const script::ExpectSetting& c, CommandState& s) {
    // The expect commands check once and never wait: a mismatch ends the script at once.
    const int value = world_.prefs().GetInt(c.key);
    if (value == c.value) return Step::Done;
    s.reason = fmt::format("setting \"{}\" is {}, expected {}", c.key, value, c.value);
    return Step::Fail;
}

ScriptRunner::Step ScriptRunner::Run(const script::SetSetting& c, CommandState&) {
    world_.prefs().SetInt(c.key, c.value);
    return Step::Done;
}

ScriptRunner::Step ScriptRunner::Run(const script::ExpectActive& c, CommandState& s) {
    const GameObject* object = FindObject(c.path, s);
    if (object == nullptr) return Step::Fail;
    if (object->activeInHierarchy() == c.active) return Step::Done;
    // activeSelf is on here although the object counts as inactive, so an ancestor must be the
    // cause.
    if (c.active && object->activeSelf())
        s.reason = fmt::format("\"{}\" is inactive because a parent is inactive, expected active", c.path);
    else
        s.reason = fmt::format("\"{}\" is {}, expected {}", c.path, c.active ? "inactive" : "active",
                               c.active ? "active" : "inactive");
    return Step::Fail;
}

ScriptRunner::Step ScriptRunner::Run(const script::ExpectText& c, CommandState& s) {
    const GameObject* object = FindObject(c.path, s);
    if (object == nullptr) return Step::Fail;
    TextResult shown = ShownText(*object);
    if (!shown.text) {
        s.reason = fmt::format("\"{}\": {}", c.path, shown.whyNot);
        return Step::Fail;
    }
    if (*shown.text == c.text) return Step::Done;
    s.reason = fmt::format("\"{}\" shows \"{}\", expected \"{}\"", c.path, *shown.text, c.text);
    return Step::Fail;
}

ScriptRunner::Step ScriptRunner::Run(const script::ExpectLog& c, CommandState& s) {
    if (TakeLogLine(c.text)) return Step::Done;
    s.reason = fmt::format("no log line containing \"{}\"", c.text);
    return Step::Fail;
}

ScriptRunner::Step ScriptRunner::Run(const script::ExpectPosition& c, CommandState& s) {
    const GameObject* object = FindObject(c.path, s);
    if (object == nullptr) return Step::Fail;
    const glm::vec3 at = object->transform().Position();
    // Each axis is compared on its own, limit included: with a tolerance of 0.5, an offset of
    // (0.5, 0.5, 0) passes although the distance is about 0.71.
    const glm::vec3 off = glm::abs(at - c.position);
    if (off.x <= c.tolerance && off.y <= c.tolerance && off.z <= c.tolerance) return Step::Done;
    s.reason = fmt::format("\"{}\" is at ({:g}, {:g}, {:g}), expected ({:g}, {:g}, {:g}) within {:g}", c.path, at.x,
                           at.y, at.z, c.position.x, c.position.y, c.position.z, c.tolerance);
    return Step::Fail;
}

ScriptRunner::Step ScriptRunner::Run(const script::ExpectValue& c, CommandState& s) {
    const GameObject* object = FindObject(c.path, s);
    if (object == nullptr) return Step::Fail;
    s.reason = CheckFieldValue(*object, c);
    return s.reason.empty() ? Step::Done : Step::Fail;
}

// --- program ---

ScriptRunner::Step ScriptRunner::Run(const script::Screenshot& c, CommandState&) {
    // The callback is optional; without one the script logs a line and goes on instead of failing.
    if (screenshot)
        screenshot(c.file);
    else
        Log(fmt::format("screenshot {} not taken: nothing here draws pictures", c.file));
    return Step::Done;
}

ScriptRunner::Step ScriptRunner::Run(const script::LoadScene& c, CommandState& s) {
    if (world_.Get<SceneManager>().LoadScene(c.name)) return Step::Done;
    s.reason = fmt::format("scene \"{}\" did not load (the log above says why)", c.name);
    return Step::Fail;
}

ScriptRunner::Step ScriptRunner::Run(const script::Quit&, CommandState&) {
    // Changing the status stops the loop in BeforeFrame once this returns, so later commands do
    // not run.
    status_ = ScriptStatus::Finished;
    return Step::Done;
}

}  // namespace spn
