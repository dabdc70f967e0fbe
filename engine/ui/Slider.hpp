#pragma once
#include <array>

#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/ui/Selectable.hpp"

namespace spn {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
constexpr auto EnumNames(SliderDirection) {
    return std::to_array<EnumName<SliderDirection>>({
        {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom},
    });
}

// A value between minValue and maxValue, shown by a fill rectangle that stretches from the
// start up to the value and a handle that sits at it (both by their anchors, so their parents
// are the track). A press on the track moves the value to the pointer, and dragging follows it.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SceneEventOf<float> onValueChanged;  // with the new value

    // The value within the current range (rounded when wholeNumbers).
    float value() const;
    // Clamps (and rounds) the new value; when that changes the value, the fill and handle follow
    // and onValueChanged runs with it.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // The value as a scene gives it, before its range is known; it reads clamped to the range.
    void RestoreValue(float storedValue) { value_ = storedValue; }
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    // Puts the fill and handle rectangles where the value is.
    void UpdateVisuals();

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    float Constrain(float v) const;
    void Set(float newValue, bool notify);
    void FollowPointer(const PointerEventData& eventData);

    float value_ = 0.0f;
};

}  // namespace spn
