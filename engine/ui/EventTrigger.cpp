/*
 * Passes pointer events on to scene events, dropping presses, releases and clicks of other buttons
 * than the left.
 */
#include "engine/ui/EventTrigger.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn {

// The button is checked after the event has been routed, so a right press still stops at this
// object, fires nothing and does not reach a parent's handler.
void EventTrigger::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) onPointerDown.Invoke();
}

void EventTrigger::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) onPointerUp.Invoke();
}

void EventTrigger::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) onPointerClick.Invoke();
}

// Hovering has no button, so nothing is filtered.
void EventTrigger::OnPointerEnter(PointerEventData&) { onPointerEnter.Invoke(); }

void EventTrigger::OnPointerExit(PointerEventData&) { onPointerExit.Invoke(); }

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::EventTrigger, [](spn::TypeBuilder<spn::EventTrigger>& t) {
    using spn::EventTrigger;
    t.Field("onPointerDown", &EventTrigger::onPointerDown);
    t.Field("onPointerUp", &EventTrigger::onPointerUp);
    t.Field("onPointerClick", &EventTrigger::onPointerClick);
    t.Field("onPointerEnter", &EventTrigger::onPointerEnter);
    t.Field("onPointerExit", &EventTrigger::onPointerExit);
})
