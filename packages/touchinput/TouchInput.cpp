/*
 * Forwards axis, button and key queries to the world's Input, and merges the mouse with the first
 * touch for the pointer queries. Mouse buttons ask the mouse first and fall back to the touch,
 * while the position prefers the touch. The setters store virtual axes and buttons in that same
 * Input, so this class keeps no state of its own.
 */
#include "packages/touchinput/TouchInput.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace spn {

namespace {

// The finger standing in for the pointer: the one down longest (touches keep their order).
const Touch* PrimaryTouch(const Input& input, Touch& scratch) {
    // The touch is copied into the caller's scratch, so the result is valid only while that
    // variable lives; null means there are no touches.
    if (input.TouchCount() == 0) return nullptr;
    scratch = input.GetTouch(0);
    return &scratch;
}

// A touch can still be listed in the frame it ends, so being listed does not mean the finger is
// down.
bool FingerHeld(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

}  // namespace

float TouchInput::GetAxis(World& world, std::string_view name) { return world.input().GetAxis(name); }
float TouchInput::GetAxisRaw(World& world, std::string_view name) { return world.input().GetAxisRaw(name); }
bool TouchInput::GetButton(World& world, std::string_view name) { return world.input().GetButton(name); }
bool TouchInput::GetButtonDown(World& world, std::string_view name) { return world.input().GetButtonDown(name); }
bool TouchInput::GetButtonUp(World& world, std::string_view name) { return world.input().GetButtonUp(name); }

bool TouchInput::GetKey(World& world, KeyCode key) { return world.input().GetKey(key); }
bool TouchInput::GetKeyDown(World& world, KeyCode key) { return world.input().GetKeyDown(key); }
bool TouchInput::GetKeyUp(World& world, KeyCode key) { return world.input().GetKeyUp(key); }

bool TouchInput::GetMouseButton(World& world, int button) {
    const Input& input = world.input();
    if (input.GetMouseButton(button)) return true;
    Touch scratch;
    // Fingers stand in for button 0 only; for other buttons the mouse alone counts.
    const Touch* t = button == 0 ? PrimaryTouch(input, scratch) : nullptr;
    return t && FingerHeld(*t);
}

bool TouchInput::GetMouseButtonDown(World& world, int button) {
    const Input& input = world.input();
    if (input.GetMouseButtonDown(button)) return true;
    Touch scratch;
    const Touch* t = button == 0 ? PrimaryTouch(input, scratch) : nullptr;
    // Only the touch at index 0 is looked at, so a second finger landing while the first holds
    // gives no new press.
    return t && t->phase == TouchPhase::Began;
}

bool TouchInput::GetMouseButtonUp(World& world, int button) {
    const Input& input = world.input();
    if (input.GetMouseButtonUp(button)) return true;
    Touch scratch;
    const Touch* t = button == 0 ? PrimaryTouch(input, scratch) : nullptr;
    // A canceled touch counts as a release too, so a press that began is also seen to end.
    return t && !FingerHeld(*t);
}

glm::vec3 TouchInput::mousePosition(World& world) {
    const Input& input = world.input();
    Touch scratch;
    if (const Touch* t = PrimaryTouch(input, scratch)) return {t->position, 0.0f};
    return input.MousePosition();
}

void TouchInput::SetAxis(World& world, std::string_view name, float value) {
    world.input().SetVirtualAxis(std::string(name), value);
}
void TouchInput::SetButtonDown(World& world, std::string_view name) {
    world.input().SetVirtualButton(std::string(name), true);
}
void TouchInput::SetButtonUp(World& world, std::string_view name) {
    world.input().SetVirtualButton(std::string(name), false);
}

}  // namespace spn
