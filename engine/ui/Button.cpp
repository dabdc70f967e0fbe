/*
 * Turns a left click or a direct Press into a call on the world's shared click list and then on
 * the button's own listeners.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/ButtonClicks.hpp"

namespace spn {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // The world may have no such list yet, hence the null check.
    if (auto* clicks = world().TryGet<ButtonClicks>()) clicks->clicked.Invoke(*this);
    onClick.Invoke();
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Button, [](spn::TypeBuilder<spn::Button>& t) {
    t.Inherit<spn::Selectable>();
    t.Field("onClick", &spn::Button::onClick);
    t.Operation("Press", &spn::Button::Press);
})
