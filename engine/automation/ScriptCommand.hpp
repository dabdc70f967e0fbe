#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/KeyCode.hpp"

namespace spn {

// The commands of an automation script, one per line. Seconds are the game's unscaled
// clock, which a headless run advances by its fixed frame time.
namespace script {

inline constexpr float kDefaultTimeout = 10.0f;
inline constexpr float kDefaultDragSeconds = 0.5f;
inline constexpr float kDefaultPositionTolerance = 0.01f;  // world units, on each axis
inline constexpr float kDefaultSwipeSeconds = 0.2f;

// Where a pointer command acts: an object by its hierarchy path, or a screen point in pixels
// (bottom-left origin, y up).
struct Target {
    std::optional<std::string> path;
    glm::vec2 point{0.0f};
};

struct WaitScene {
    std::string name;
    float timeout = kDefaultTimeout;
};
struct WaitObject {
    std::string path;
    float timeout = kDefaultTimeout;
};
struct WaitLog {
    std::string text;
    float timeout = kDefaultTimeout;
};
struct Wait {
    float seconds = 0.0f;
};
struct Frames {
    int count = 1;
};
struct Tap {
    Target target;
};
struct Drag {
    Target from;
    Target to;
    float seconds = kDefaultDragSeconds;
};
// One finger, on the desktop too: it lands at `from`, moves to the screen point `to` over
// the seconds, and lifts there.
struct Swipe {
    Target from;
    Target to;
    float seconds = kDefaultSwipeSeconds;
};
struct Hold {
    Target target;
    float seconds = 0.0f;
};
// Two fingers side by side at the target, spreading (or closing) from one distance apart to
// another over the seconds, then lifting; fingers 0 and 1 on the desktop as on a phone.
struct Pinch {
    Target target;
    float fromDistance = 0.0f;  // pixels
    float toDistance = 0.0f;
    float seconds = kDefaultDragSeconds;
};
// The pointer goes down at the target and stays down until a Release.
struct Press {
    Target target;
};
struct Release {};

enum class KeyAction { Down, Up, Press };
struct Key {
    KeyCode key = KeyCode::None;
    KeyAction action = KeyAction::Press;
};
struct Axis {
    std::string name;
    float value = 0.0f;
};
struct Button {
    std::string name;
    bool down = true;
};
struct Type {
    std::string text;
};

struct ExpectSetting {
    std::string key;
    int value = 0;
};
struct SetSetting {
    std::string key;
    int value = 0;
};
struct ExpectActive {
    std::string path;
    bool active = true;
};
struct ExpectText {
    std::string path;
    std::string text;
};
struct ExpectLog {
    std::string text;
};
// The object's world position, each axis within the tolerance.
struct ExpectPosition {
    std::string path;
    glm::vec3 position{0.0f};
    float tolerance = kDefaultPositionTolerance;
};
// A registered field of a component on the object, read through the registry. The value as
// written, and as a number and as true/false when it reads as one (a quoted word is text only),
// so that it compares as the field's kind.
struct ExpectValue {
    std::string path;
    std::string component;
    std::string field;
    std::string text;
    std::optional<double> number;
    std::optional<bool> flag;
};
struct Screenshot {
    std::string file;
};
struct LoadScene {
    std::string name;
};
struct Quit {};

using Action = std::variant<WaitScene, WaitObject, WaitLog, Wait, Frames, Tap, Drag, Swipe, Pinch, Hold, Press, Release,
                            Key, Axis, Button, Type, ExpectSetting, SetSetting, ExpectActive, ExpectText, ExpectLog,
                            ExpectPosition, ExpectValue, Screenshot, LoadScene, Quit>;

}  // namespace script

struct ScriptCommand {
    int line = 0;      // 1-based, in the script's file
    std::string name;  // the command word as written ("tap"), for messages
    script::Action action;
};

struct Script {
    std::string name;  // the file as given, for messages
    std::vector<ScriptCommand> commands;
};

}  // namespace spn
