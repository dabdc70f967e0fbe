/*
 * Turns queued device and on-screen events into one consistent input state per frame. Sources
 * append to a queue; BeginFrame clears last frame's edges and deltas, applies the queue in order
 * through the Apply overloads, then derives the mouse delta and steps the axes, which depend on
 * both. Queries read that state until the next BeginFrame. Mouse buttons share the key table, so a
 * named button can bind either, and with touch simulation on, the left button also feeds the touch
 * tracker.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "engine/log/Log.hpp"

namespace spn {

namespace {

// A key axis eases towards the held direction and falls back to rest when released.
float StepKeyAxis(float value, float raw, const AxisDefinition& def, float deltaTime) {
    if (raw == 0.0f) {
        // With gravity 3 at 60 frames per second the step is 0.05: a value of 0.04 lands on 0
        // instead of overshooting and jittering around rest.
        const float step = def.gravity * deltaTime;
        return std::abs(value) <= step ? 0.0f : value - std::copysign(step, value);
    }
    // The products differ in sign only when the key opposes the current value: from 0.6 with raw
    // -1 and sensitivity 3, a 1/60 second step gives -0.05 at once, not 0.55.
    if (def.snap && value * raw < 0.0f) value = 0.0f;
    return std::clamp(value + raw * def.sensitivity * deltaTime, -1.0f, 1.0f);
}

void Press(auto& state, bool down) {
    if (state.held == down) return;  // key repeats and duplicate releases change nothing
    // A press and its release within one frame set both edges and leave held false, so a quick tap
    // is still seen.
    state.held = down;
    (down ? state.down : state.up) = true;
}

}  // namespace

// The map is final from here on: axes_ is sized from map_, which is declared first and so already
// filled, and the two are matched by index.
Input::Input(InputMap map) : map_(std::move(map)), axes_(map_.axes.size()) {}

void Input::Queue(InputEvent event) { queue_.push_back(std::move(event)); }

void Input::QueueKey(KeyCode key, bool down) { Queue(KeyEvent{key, down}); }

void Input::QueueMouseMove(glm::vec2 position) { Queue(MouseMoveEvent{position}); }

void Input::QueueMouseMotion(glm::vec2 delta) { Queue(MouseMotionEvent{delta}); }

void Input::QueueMouseButton(int button, bool down) { Queue(MouseButtonEvent{button, down}); }

void Input::QueueWheel(glm::vec2 delta) { Queue(WheelEvent{delta}); }

void Input::QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    Queue(TouchEvent{fingerId, position, phase});
}

void Input::SetVirtualAxis(std::string name, float value) { Queue(VirtualAxisEvent{std::move(name), value}); }

void Input::SetVirtualButton(std::string name, bool down) { Queue(VirtualButtonEvent{std::move(name), down}); }

void Input::SetSimulateTouchWithMouse(bool on) {
    if (!on && mouseTouchDown_) {
        // The cancel waits in the queue for the next BeginFrame, while the flag drops now, so
        // mouse moves applied from then on no longer drag the finger.
        Queue(TouchEvent{0, mousePosition_, TouchPhase::Canceled});
        mouseTouchDown_ = false;
    }
    simulateTouch_ = on;
}

void Input::BeginFrame(float unscaledDeltaTime) {
    const float deltaTime = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;  // also drops NaN
    clock_ += deltaTime;

    // Edges last one frame, so they are cleared before the new events set them; held carries over.
    for (KeyState& key : keys_) key.down = key.up = false;
    for (auto& [name, button] : virtualButtons_) button.down = button.up = false;
    wheelDelta_ = glm::vec2{0.0f};
    // Remembered before the events move the pointer: going from 100 to 110 and back to 105 in one
    // frame counts as a delta of 5.
    const glm::vec2 previousMouse = mousePosition_;
    const bool mouseWasKnown = mousePositionKnown_;
    lockedMotion_ = glm::vec2{0.0f};

    touches_.BeginFrame(clock_);
    std::vector<InputEvent> events;
    // The swap empties the queue before anything is applied, so an event queued from here on waits
    // for the next frame and cannot disturb the loop.
    events.swap(queue_);
    for (const InputEvent& event : events) {
        std::visit([this](const auto& e) { Apply(e); }, event);
    }
    touches_.EndFrame();

    mouseDelta_ = (mouseWasKnown ? mousePosition_ - previousMouse : glm::vec2{0.0f}) + lockedMotion_;
    // Comes last because the axes read the keys, mouse delta and wheel delta settled above.
    StepAxes(deltaTime);
}

void Input::Apply(const TouchEvent& event) { touches_.Apply(event); }

void Input::Apply(const MouseMoveEvent& event) {
    mousePosition_ = event.position;
    mousePositionKnown_ = true;
    if (mouseTouchDown_) touches_.Apply(TouchEvent{0, mousePosition_, TouchPhase::Moved});
}

void Input::Apply(const MouseMotionEvent& event) { lockedMotion_ += event.delta; }

void Input::Apply(const MouseButtonEvent& event) {
    const KeyCode key = MouseButtonKey(event.button);
    if (key == KeyCode::None) {
        LogWarning(fmt::format("input: mouse button {} ignored; buttons run from 0 to 6", event.button));
        return;
    }
    Press(keys_[static_cast<int>(key)], event.down);
    // The comparison with mouseTouchDown_ drops repeated presses, and also a release whose press
    // came before simulation was switched on, so no touch ends without having begun.
    if (!simulateTouch_ || event.button != 0 || event.down == mouseTouchDown_) return;
    mouseTouchDown_ = event.down;
    touches_.Apply(TouchEvent{0, mousePosition_, event.down ? TouchPhase::Began : TouchPhase::Ended});
}

void Input::Apply(const WheelEvent& event) { wheelDelta_ += event.delta; }

void Input::Apply(const KeyEvent& event) {
    const int code = static_cast<int>(event.key);
    // Checked before the code is used as an index into keys_, which holds kKeyCodeCount entries.
    if (code <= 0 || code >= kKeyCodeCount) {
        LogWarning(fmt::format("input: key code {} ignored; codes run from 1 to {}", code, kKeyCodeCount - 1));
        return;
    }
    Press(keys_[code], event.down);
}

// The entry remains even at 0, which marks the name as known, so Axis does not warn about it.
void Input::Apply(const VirtualAxisEvent& event) { virtualAxes_[event.name] = event.value; }

void Input::Apply(const VirtualButtonEvent& event) { Press(virtualButtons_[event.name], event.down); }

void Input::StepAxes(float deltaTime) {
    auto anyHeld = [this](const std::vector<KeyCode>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKey(k); });
    };
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const AxisDefinition& def = map_.axes[i];
        AxisState& axis = axes_[i];
        switch (def.source) {
            case AxisSource::Keys:
                // Holding both directions gives 1 - 1 = 0, the same as holding neither, so the
                // axis eases back to rest.
                axis.raw = (anyHeld(def.positive) ? 1.0f : 0.0f) - (anyHeld(def.negative) ? 1.0f : 0.0f);
                axis.value = StepKeyAxis(axis.value, axis.raw, def, deltaTime);
                // Skips the assignment after the switch, which would overwrite the smoothed value
                // with the raw one.
                continue;
            case AxisSource::MouseX: axis.raw = mouseDelta_.x * def.sensitivity; break;
            case AxisSource::MouseY: axis.raw = mouseDelta_.y * def.sensitivity; break;
            case AxisSource::Wheel: axis.raw = wheelDelta_.y * def.sensitivity; break;
        }
        // Mouse and wheel axes are neither smoothed nor clamped, so a fast movement can exceed 1.
        axis.value = axis.raw;
    }
}

const Input::KeyState* Input::Key(KeyCode key) const {
    const int code = static_cast<int>(key);
    return code > 0 && code < kKeyCodeCount ? &keys_[code] : nullptr;
}

bool Input::GetKey(KeyCode key) const {
    const KeyState* s = Key(key);
    return s != nullptr && s->held;
}

bool Input::GetKeyDown(KeyCode key) const {
    const KeyState* s = Key(key);
    return s != nullptr && s->down;
}

bool Input::GetKeyUp(KeyCode key) const {
    const KeyState* s = Key(key);
    return s != nullptr && s->up;
}

bool Input::AnyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& s) { return s.held; });
}

bool Input::GetMouseButton(int button) const { return GetKey(MouseButtonKey(button)); }

bool Input::GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonKey(button)); }

bool Input::GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonKey(button)); }

Touch Input::GetTouch(int index) const {
    const auto& touches = touches_.Touches();
    // A bad index is logged and answered with a default Touch, so callers should stay below
    // TouchCount.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        LogError(fmt::format("input: GetTouch({}) is out of range; {} touches this frame (see TouchCount)",
                             index, touches.size()));
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

float Input::GetAxis(std::string_view name) const { return Axis(name, false); }

float Input::GetAxisRaw(std::string_view name) const { return Axis(name, true); }

float Input::Axis(std::string_view name, bool raw) const {
    const auto virtualAxis = virtualAxes_.find(name);
    // Returned as set, unsmoothed and unclamped, for raw and smoothed queries alike; at 0 the
    // control lets the mapped axis through.
    if (virtualAxis != virtualAxes_.end() && virtualAxis->second != 0.0f) return virtualAxis->second;
    const auto def = std::find_if(map_.axes.begin(), map_.axes.end(),
                                  [name](const AxisDefinition& d) { return d.name == name; });
    if (def != map_.axes.end()) {
        const AxisState& axis = axes_[static_cast<std::size_t>(def - map_.axes.begin())];
        return raw ? axis.raw : axis.value;
    }
    // A name that exists only as an on-screen control is valid at rest, so it returns 0 silently.
    if (virtualAxis == virtualAxes_.end()) WarnUnknown("axis", name);
    return 0.0f;
}

bool Input::GetButton(std::string_view name) const { return Button(name, Edge::Held); }

bool Input::GetButtonDown(std::string_view name) const { return Button(name, Edge::Down); }

bool Input::GetButtonUp(std::string_view name) const { return Button(name, Edge::Up); }

bool Input::Button(std::string_view name, Edge edge) const {
    auto pick = [edge](const KeyState& s) {
        switch (edge) {
            case Edge::Held: return s.held;
            case Edge::Down: return s.down;
            case Edge::Up: return s.up;
        }
        return false;
    };
    const auto virtualButton = virtualButtons_.find(name);
    // The control and the keys are asked separately, so pressing the control while a bound key is
    // already held still reports a new Down.
    if (virtualButton != virtualButtons_.end() && pick(virtualButton->second)) return true;
    const auto def = std::find_if(map_.buttons.begin(), map_.buttons.end(),
                                  [name](const ButtonDefinition& d) { return d.name == name; });
    if (def == map_.buttons.end()) {
        if (virtualButton == virtualButtons_.end()) WarnUnknown("button", name);
        return false;
    }
    // Each key is judged alone: with two bound keys held, releasing one reports Up although the
    // button is still held by the other.
    return std::any_of(def->keys.begin(), def->keys.end(), [&](KeyCode k) {
        const KeyState* s = Key(k);
        return s != nullptr && pick(*s);
    });
}

void Input::WarnUnknown(std::string_view what, std::string_view name) const {
    // Queries often run every frame, so a name is logged once. Axes and buttons share the set: a
    // name already warned about as an axis stays silent as a button.
    if (warned_.contains(name)) return;
    warned_.emplace(name);
    LogWarning(fmt::format("input: no {} named \"{}\"; add it to the input map or set it from an on-screen control",
                           what, name));
}

}  // namespace spn
