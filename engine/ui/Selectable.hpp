#pragma once
#include <array>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Record.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace spn {

class Graphic;

enum class Transition { None, ColorTint };
constexpr auto EnumNames(Transition) {
    return std::to_array<EnumName<Transition>>({
        {"None", Transition::None},
        {"ColorTint", Transition::ColorTint},
    });
}
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// The tints of a control's states; the target graphic's colour is multiplied by them.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of real time

    glm::vec4 For(SelectionState state) const;

    static void Describe(RecordBuilder<ColorBlock>& r) {
        r.Field("normalColor", &ColorBlock::normalColor);
        r.Field("highlightedColor", &ColorBlock::highlightedColor);
        r.Field("pressedColor", &ColorBlock::pressedColor);
        r.Field("disabledColor", &ColorBlock::disabledColor);
        r.Field("colorMultiplier", &ColorBlock::colorMultiplier);
        r.Field("fadeDuration", &ColorBlock::fadeDuration);
    }
};

// Base of the controls a pointer works (buttons, sliders): the interactable switch and the
// colour transition. The transition writes the target graphic's tint, fading to the colour of
// the current state over fadeDuration: pressed while a pointer holds it and is over it,
// highlighted while a pointer is over it, disabled while it is not interactable.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // unset: the graphic on this object

    // Its own switch and the canvas groups above it.
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    // The tint now shown (fading towards the state's colour).
    glm::vec4 CurrentTint() const { return tint_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    bool IsPressedBy(int pointerId) const;

private:
    glm::vec4 TargetTint() const;
    void ApplyTint();

    std::vector<int> pressedBy_;  // pointer ids holding it
    std::vector<int> insideOf_;   // pointer ids over it
    glm::vec4 tint_{1.0f};
    glm::vec4 fadeFrom_{1.0f};
    glm::vec4 fadeTo_{1.0f};
    float fadeElapsed_ = 0.0f;
};

}  // namespace spn
