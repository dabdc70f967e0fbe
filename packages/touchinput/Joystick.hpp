#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace spn {

enum class JoystickAxes { Both, OnlyHorizontal, OnlyVertical };
constexpr auto EnumNames(JoystickAxes) {
    return std::to_array<EnumName<JoystickAxes>>({
        {"Both", JoystickAxes::Both},
        {"OnlyHorizontal", JoystickAxes::OnlyHorizontal},
        {"OnlyVertical", JoystickAxes::OnlyVertical},
    });
}

// An on-screen stick: the UI element it sits on (a knob image with a RectTransform) follows
// the finger that presses it, up to movementRange canvas units from where it rests, and the
// offset over movementRange feeds the named axes (-1..1 each, within the unit circle). Let go,
// or switched off while held, it springs back and feeds 0, which hands the axes back to the
// keys. Game code reads the axes through TouchInput or Input as usual, from the next frame.
class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IDragHandler,
                       public IInitializePotentialDragHandler {
public:
    float movementRange = 100.0f;
    JoystickAxes axesToUse = JoystickAxes::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    // The values fed last.
    glm::vec2 value() const { return value_; }
    bool isHeld() const { return pointerId_.has_value(); }

    bool WantsUpdates() const override { return false; }
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void MoveTo(glm::vec2 screenPoint);
    void Release();
    void Feed(glm::vec2 value);

    std::optional<int> pointerId_;
    glm::vec2 restAnchored_{0.0f};  // anchored position at rest
    glm::vec2 restLocal_{0.0f};     // position at rest in the parent's space
    glm::vec2 value_{0.0f};
};

}  // namespace spn
