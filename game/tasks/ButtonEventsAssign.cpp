/*
 * Takes over a shared button by clearing its run-time listeners and remembering the id of the one
 * it adds. That id is the mark of ownership: HoldsButton looks it up on the button, and Release
 * goes by the answer.
 */
#include "game/tasks/ButtonEventsAssign.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "game/tasks/ConditionalTriggerEvents.hpp"

namespace spn::game {

void ButtonEventsAssign::AssignEvents() {
    if (!Button) return;
    Button->gameObject().SetActive(true);
    // Clearing first drops the previous binding, and keeps a second call from adding Events twice.
    Button->onClick.RemoveAllListeners();
    // The handler keeps a Ref and tests it at the click, rather than relying on a bare this.
    listener_ = Button->onClick.AddListener([self = Ref<ButtonEventsAssign>(this)] {
        if (ButtonEventsAssign* live = self.Get()) live->Events();
    });
}

void ButtonEventsAssign::Events() {
    OnButtonClick.Invoke();
    if (ConditionalTriggerEvents* conditional = ConditionalEvents.Get()) conditional->OnEvent();
    // A click that bound the button to the next job leaves that binding alone.
    Release();
}

// There is one slot, so a new one replaces the last.
void ButtonEventsAssign::AddConditionalEvent(ConditionalTriggerEvents* events) { ConditionalEvents = events; }

void ButtonEventsAssign::RemoveConditionalEvent() { ConditionalEvents = nullptr; }

bool ButtonEventsAssign::HoldsButton() const { return Button && Button->onClick.HasListener(listener_); }

void ButtonEventsAssign::Release() {
    if (!Button) return;
    // A button with no listener is still hidden; one that has listeners, but not this one, belongs
    // to another binding.
    if (Button->onClick.RuntimeListenerCount() > 0 && !HoldsButton()) return;
    Unbind();
}

void ButtonEventsAssign::Unbind() {
    if (!Button) return;
    Button->onClick.RemoveAllListeners();
    Button->gameObject().SetActive(false);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::ButtonEventsAssign, [](spn::TypeBuilder<spn::game::ButtonEventsAssign>& t) {
    using spn::game::ButtonEventsAssign;
    t.Field("Button", &ButtonEventsAssign::Button);
    t.Field("OnButtonClick", &ButtonEventsAssign::OnButtonClick);
    t.Field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents);
    t.Operation("AssignEvents", &ButtonEventsAssign::AssignEvents);
    t.Operation("Events", &ButtonEventsAssign::Events);
    t.Operation("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent);
    t.Operation("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent);
})
