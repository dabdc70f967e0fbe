#pragma once
#include <string>
#include <variant>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.hpp"
#include "engine/input/Touch.hpp"

namespace spn {

// What an input source (the window, an automation script, a test) feeds the input state.
// Events queue up and take effect together at the start of the next frame.

// A finger; phase is Began, Moved, Ended or Canceled (Stationary is worked out per frame).
struct TouchEvent {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, bottom-left origin, y up
    TouchPhase phase = TouchPhase::Began;
};

struct MouseMoveEvent {
    glm::vec2 position{0.0f};  // pixels, bottom-left origin, y up
};

// Motion of a locked mouse (PlatformServices::SetCursorLocked): the pointer stays where it is
// and the motion counts towards the mouse axes alone.
struct MouseMotionEvent {
    glm::vec2 delta{0.0f};  // pixels, y up
};

struct MouseButtonEvent {
    int button = 0;  // 0 left, 1 right, 2 middle
    bool down = true;
};

struct WheelEvent {
    glm::vec2 delta{0.0f};  // wheel steps; y positive away from the user
};

struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = true;
};

// An on-screen control's value for a named axis; it stays until set again.
struct VirtualAxisEvent {
    std::string name;
    float value = 0.0f;
};

// An on-screen control pressing or releasing a named button.
struct VirtualButtonEvent {
    std::string name;
    bool down = true;
};

using InputEvent = std::variant<TouchEvent, MouseMoveEvent, MouseMotionEvent, MouseButtonEvent, WheelEvent, KeyEvent,
                                VirtualAxisEvent, VirtualButtonEvent>;

}  // namespace spn
