/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. A press or drag is turned into a fraction of the track, then into a value, and goes
 * through Set, which constrains it, places the rectangles and notifies listeners. value_ may hold
 * a raw number from RestoreValue, so reads go through value(), which applies the current range.
 * Press and tint handling come from Selectable, whose methods are called first in the overrides.
 */
#include "engine/ui/Slider.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/RectTransform.hpp"

namespace spn {

namespace {

bool IsHorizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
// Reversed means the value grows against the rectangle's axes, which run rightwards and upwards.
bool IsReversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

float Slider::Constrain(float v) const {
    // NaN is replaced first because its comparisons are all false, so a clamp may let it through.
    if (std::isnan(v)) v = minValue;
    v = math::Clamp(v, minValue, maxValue);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Constrain(value_); }

void Slider::SetValue(float newValue) { Set(newValue, true); }

void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

void Slider::Set(float newValue, bool notify) {
    // Read through value(), so a restored 15 in a range of 0 to 10 counts as 10, and setting 10
    // does not notify.
    const float previous = value();
    value_ = Constrain(newValue);
    // Done before the callback, so listeners find the fill and handle anchors already at the new
    // value.
    UpdateVisuals();
    if (notify && value_ != previous) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero in the inverse lerp.
    if (math::Approximately(minValue, maxValue)) return 0.0f;
    return math::InverseLerp(minValue, maxValue, value());
}

// The lerp may overshoot, but SetValue clamps: 1.5 in a range of 0 to 10 gives 15, then 10.
void Slider::SetNormalizedValue(float normalized) { SetValue(math::LerpUnclamped(minValue, maxValue, normalized)); }

// Across the slider's axis the anchors stay at 0 and 1, so both rectangles span the track's width.
// At 0.25 the fill covers 0 to 0.25 and the handle sits at 0.25; reversed, they are 0.75 to 1 and
// 0.75.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = IsHorizontal(direction) ? 0 : 1;
    const bool reversed = IsReversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();  // the range may have changed under the value
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    // The track is the parent of the handle (or of the fill): where the value can go.
    RectTransform* track = nullptr;
    if (RectTransform* handle = handleRect.Get()) track = handle->ParentRect();
    if (!track)
        if (RectTransform* fill = fillRect.Get()) track = fill->ParentRect();
    if (!track) track = gameObject().GetComponent<RectTransform>();
    glm::vec2 at;
    if (!track || !track->ScreenToNormalized(eventData.position, at)) return;
    // A pointer beyond the track's end holds the value at that end. At 0.3 along a RightToLeft
    // track n becomes 0.7, which is 7 in a range of 0 to 10.
    float n = math::Clamp01(IsHorizontal(direction) ? at.x : at.y);
    if (IsReversed(direction)) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerButton::Left && IsInteractable()) FollowPointer(eventData);
}

// Interactability is checked on each event, so disabling the slider stops a drag in progress.
void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && IsInteractable()) FollowPointer(eventData);
}

// Without the threshold the value follows the pointer from its first small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Slider, [](spn::TypeBuilder<spn::Slider>& t) {
    using spn::Slider;
    t.Inherit<spn::Selectable>();
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    // Writes go through RestoreValue, which neither clamps nor notifies, so value can be set
    // before minValue and maxValue.
    t.Field("value", &Slider::value, &Slider::RestoreValue);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Operation("SetValue", &Slider::SetValue);
})
