#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/InputEvent.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/TouchTracker.hpp"

namespace spn {

// The input state of one frame. Sources queue events at any time; BeginFrame applies them
// all at once, so every query within a frame sees the same state and "went down this
// frame" holds for exactly one frame. Main thread only.
class Input {
public:
    explicit Input(InputMap map = DefaultInputMap());

    // --- Sources ---------------------------------------------------------------------
    void Queue(InputEvent event);
    void QueueKey(KeyCode key, bool down);
    void QueueMouseMove(glm::vec2 position);
    // Motion of a locked mouse: the axes move, the pointer stays put.
    void QueueMouseMotion(glm::vec2 delta);
    void QueueMouseButton(int button, bool down);
    void QueueWheel(glm::vec2 delta);
    void QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    // On-screen controls. A non-zero virtual axis wins over the keys of the same name;
    // a virtual button adds to the keys of the same name. Both take effect next frame.
    void SetVirtualAxis(std::string name, float value);
    void SetVirtualButton(std::string name, bool down);

    // Phone mode on the desktop: the left mouse button also drives a touch, finger 0.
    // Switching it off while the button is down cancels that touch.
    void SetSimulateTouchWithMouse(bool on);
    bool SimulateTouchWithMouse() const { return simulateTouch_; }

    // Applies the queued events and steps the smoothed axes by real (unscaled) time.
    void BeginFrame(float unscaledDeltaTime);

    // --- Queries ---------------------------------------------------------------------
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKey() const;  // any key or mouse button held

    bool GetMouseButton(int button) const;  // 0 left, 1 right, 2 middle
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec3 MousePosition() const { return {mousePosition_, 0.0f}; }
    glm::vec2 MouseScrollDelta() const { return wheelDelta_; }

    int TouchCount() const { return static_cast<int>(touches_.Touches().size()); }
    Touch GetTouch(int index) const;

    float GetAxis(std::string_view name) const;     // smoothed
    float GetAxisRaw(std::string_view name) const;  // keys give -1, 0 or 1
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // What the device offers; the platform sets these.
    bool mousePresent = true;
    bool touchSupported = false;
    bool multiTouchEnabled = true;

private:
    struct KeyState {
        bool held = false;
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
    };
    struct AxisState {
        float value = 0.0f;
        float raw = 0.0f;
    };
    enum class Edge { Held, Down, Up };

    void Apply(const TouchEvent& event);
    void Apply(const MouseMoveEvent& event);
    void Apply(const MouseMotionEvent& event);
    void Apply(const MouseButtonEvent& event);
    void Apply(const WheelEvent& event);
    void Apply(const KeyEvent& event);
    void Apply(const VirtualAxisEvent& event);
    void Apply(const VirtualButtonEvent& event);
    void StepAxes(float deltaTime);

    const KeyState* Key(KeyCode key) const;
    bool Button(std::string_view name, Edge edge) const;
    float Axis(std::string_view name, bool raw) const;
    void WarnUnknown(std::string_view what, std::string_view name) const;

    InputMap map_;
    std::vector<AxisState> axes_;  // one per map_.axes entry
    std::array<KeyState, kKeyCodeCount> keys_{};
    std::map<std::string, KeyState, std::less<>> virtualButtons_;
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::vector<InputEvent> queue_;
    TouchTracker touches_;

    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 lockedMotion_{0.0f};  // this frame's motion of a locked mouse
    glm::vec2 wheelDelta_{0.0f};
    bool mousePositionKnown_ = false;  // the first position seen is no movement
    bool simulateTouch_ = false;
    bool mouseTouchDown_ = false;
    double clock_ = 0.0;

    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace spn
