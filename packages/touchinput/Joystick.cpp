/*
 * Turns the drag of a knob into values on named input axes. OnPointerDown claims one pointer and
 * records where the knob rests, and OnDrag passes that pointer's positions to MoveTo, which limits
 * the offset, moves the knob and feeds the offset as a share of the range. Release, on pointer up
 * or when the component is disabled, puts the knob back and feeds zero. pointerId_ holds a value
 * only while a drag is on, and events of other pointers are ignored.
 */
#include "packages/touchinput/Joystick.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/RectTransform.hpp"
#include "packages/touchinput/TouchInput.hpp"

namespace spn {

void Joystick::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Takes effect only for a pointer that OnPointerDown has already claimed.
    if (pointerId_ == eventData.pointerId) eventData.useDragThreshold = false;  // the knob moves at once
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    if (pointerId_) return;  // one finger at a time
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect || !rect->ParentRect()) {
        LogWarning("Joystick on '" + transform().Path() +
                   "' needs a RectTransform inside a canvas element to move; it feeds nothing");
        return;
    }
    rect->SyncChain();
    // The same rest spot in two forms: the anchored position is what gets written back, the local
    // one is what pointer offsets are measured from. Both are read on each press, so a knob moved
    // between drags rests at its new place.
    restAnchored_ = rect->anchoredPosition();
    restLocal_ = glm::vec2(transform().LocalPosition());
    pointerId_ = eventData.pointerId;
    // The knob goes to the finger on the press itself, without waiting for a drag.
    MoveTo(eventData.position);
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (pointerId_ == eventData.pointerId) MoveTo(eventData.position);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (pointerId_ == eventData.pointerId) Release();
}

void Joystick::OnDisable() {
    // Without this, a joystick disabled in mid-drag would leave its axes at their last values and
    // stay claimed by that pointer.
    if (pointerId_) Release();
}

void Joystick::MoveTo(glm::vec2 screenPoint) {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    // Measured in the parent's space, where the knob's own position lives: canvas units.
    RectTransform* parent = rect->ParentRect();
    glm::vec2 offset{0.0f};
    if (!parent || !parent->ScreenToLocal(screenPoint, offset)) return;
    offset -= restLocal_;
    // The unused axis is dropped before the length is limited. With range 50, an offset of (50,
    // 50) on a horizontal stick gives a full 1; limited first, it would give only 0.71.
    if (axesToUse == JoystickAxes::OnlyHorizontal) offset.y = 0.0f;
    if (axesToUse == JoystickAxes::OnlyVertical) offset.x = 0.0f;
    // A range of zero, less or NaN becomes 0, which holds the knob at rest and feeds zero instead
    // of dividing by it.
    const float range = movementRange > 0.0f ? movementRange : 0.0f;
    // Limits the length, not each axis, so the knob stays in a circle: (60, 80) with range 50
    // becomes (30, 40) and feeds (0.6, 0.8).
    offset = math::ClampMagnitude(offset, range);
    rect->SetAnchoredPosition(restAnchored_ + offset);
    Feed(range > 0.0f ? offset / range : glm::vec2(0.0f));
}

void Joystick::Release() {
    pointerId_.reset();
    if (auto* rect = gameObject().GetComponent<RectTransform>()) rect->SetAnchoredPosition(restAnchored_);
    Feed(glm::vec2(0.0f));
}

void Joystick::Feed(glm::vec2 value) {
    value_ = value;
    // An axis this joystick does not use, or has no name for, is not written at all, so it does
    // not overwrite a value set by something else.
    if (axesToUse != JoystickAxes::OnlyVertical && !horizontalAxisName.empty())
        TouchInput::SetAxis(world(), horizontalAxisName, value.x);
    if (axesToUse != JoystickAxes::OnlyHorizontal && !verticalAxisName.empty())
        TouchInput::SetAxis(world(), verticalAxisName, value.y);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Joystick, [](spn::TypeBuilder<spn::Joystick>& t) {
    using spn::Joystick;
    t.Field("movementRange", &Joystick::movementRange);
    t.Field("axesToUse", &Joystick::axesToUse);
    t.Field("horizontalAxisName", &Joystick::horizontalAxisName);
    t.Field("verticalAxisName", &Joystick::verticalAxisName);
})
