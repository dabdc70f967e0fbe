/*
 * Turns pointer events into a control's state and fades a graphic's tint to match. The pointer
 * handlers only edit two lists of pointer ids; the state is worked out from them and the
 * interactable switches whenever it is asked for, so it is not stored. Update compares the state's
 * tint with the fade's goal and restarts the fade when they differ. A derived class that overrides
 * these methods has to call them too, or the state and tint stop following.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"

namespace spn {

namespace {

// Keeps an id from being listed twice when the same event repeats.
void AddOnce(std::vector<int>& ids, int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

glm::vec4 ColorBlock::For(SelectionState state) const {
    glm::vec4 c = normalColor;
    switch (state) {
        case SelectionState::Normal:
            c = normalColor;
            break;
        case SelectionState::Highlighted:
            c = highlightedColor;
            break;
        case SelectionState::Pressed:
            c = pressedColor;
            break;
        case SelectionState::Disabled:
            c = disabledColor;
            break;
    }
    // The multiplier also scales alpha: with 2, a disabled colour of 0.78 and alpha 0.5 becomes 1
    // and 1 after the clamp.
    return glm::clamp(c * colorMultiplier, 0.0f, 1.0f);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

// Disabled wins over any pointer. Pressed needs the same id in both lists: if pointer 1 holds the
// control but has slid off while pointer 2 hovers, the result is Highlighted.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    for (int id : pressedBy_)
        if (std::find(insideOf_.begin(), insideOf_.end(), id) != insideOf_.end()) return SelectionState::Pressed;
    if (!insideOf_.empty()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::IsPressedBy(int pointerId) const {
    return std::find(pressedBy_.begin(), pressedBy_.end(), pointerId) != pressedBy_.end();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // A control comes on in its state's colour, without a fade.
    tint_ = fadeFrom_ = fadeTo_ = TargetTint();
    fadeElapsed_ = colors.fadeDuration;
    ApplyTint();
}

// Forgets the pointers, so the control does not come back on still pressed or highlighted. A white
// tint leaves the graphic's own colour unchanged.
void Selectable::OnDisable() {
    pressedBy_.clear();
    insideOf_.clear();
    if (Graphic* g = targetGraphic.Get()) g->tint = glm::vec4(1.0f);
}

glm::vec4 Selectable::TargetTint() const {
    return transition == Transition::ColorTint ? colors.For(CurrentState()) : glm::vec4(1.0f);
}

void Selectable::Update() {
    const glm::vec4 target = TargetTint();
    if (target != fadeTo_) {
        // Starting from the tint now shown avoids a jump when a fade is interrupted: halfway from
        // 1.0 to 0.78 the next one begins at 0.89.
        fadeFrom_ = tint_;
        fadeTo_ = target;
        fadeElapsed_ = 0.0f;
    }
    fadeElapsed_ += world().time.unscaledDeltaTime;
    // A duration of zero or less switches at once and avoids the division.
    const float t = colors.fadeDuration > 0.0f ? std::min(fadeElapsed_ / colors.fadeDuration, 1.0f) : 1.0f;
    tint_ = glm::mix(fadeFrom_, fadeTo_, t);
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic.Get()) g->tint = tint_;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) AddOnce(pressedBy_, eventData.pointerId);
}

void Selectable::OnPointerUp(PointerEventData& eventData) { std::erase(pressedBy_, eventData.pointerId); }

void Selectable::OnPointerEnter(PointerEventData& eventData) { AddOnce(insideOf_, eventData.pointerId); }

void Selectable::OnPointerExit(PointerEventData& eventData) { std::erase(insideOf_, eventData.pointerId); }

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Selectable, [](spn::TypeBuilder<spn::Selectable>& t) {
    using spn::Selectable;
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    // Writes only the switch; the tint starts to follow at the next Update.
    t.Operation("SetInteractable", [](Selectable& s, bool on) { s.interactable = on; });
})
