/*
 * Turns collider entries and exits into event calls, repeated once for each matching entry of
 * TriggerTags. Each pass invokes the scene event first and the attached conditional events second;
 * an exit pass then ends with a button release. The add and remove methods only swap the
 * references that these passes read.
 */
#include "game/tasks/TriggerEvents.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "game/tasks/ButtonEventsAssign.hpp"
#include "game/tasks/ConditionalTriggerEvents.hpp"

namespace spn::game {

void TriggerEvents::OnTriggerEnter(Collider& other) {
    // The count is taken once, before any handler runs, so a handler that edits TriggerTags does
    // not change the number of passes. No match gives 0 and nothing fires.
    for (int i = MatchingTags(TriggerTags, other); i > 0; --i) {
        OnTriggerEnterEvent.Invoke();
        // Read again after the event, so a handler that attaches or removes conditional events
        // takes effect within the same pass.
        if (ConditionalTriggerEvents* conditional = OnEnterConditionalEvents.Get()) conditional->OnEvent();
    }
}

void TriggerEvents::OnTriggerExit(Collider& other) {
    for (int i = MatchingTags(TriggerTags, other); i > 0; --i) {
        OnTriggerExitEvent.Invoke();
        if (ConditionalTriggerEvents* conditional = OnExitConditionalEvents.Get()) conditional->OnEvent();
        // Comes last, so the exit handlers run before the button is let go.
        if (ButtonEventsAssign* assign = gameObject().GetComponent<ButtonEventsAssign>()) assign->Release();
    }
}

// There is one slot per direction: adding a second set replaces the first.
void TriggerEvents::AddOnEnterConditionalEvent(ConditionalTriggerEvents* events) { OnEnterConditionalEvents = events; }
void TriggerEvents::AddOnExitConditionalEvent(ConditionalTriggerEvents* events) { OnExitConditionalEvents = events; }
void TriggerEvents::RemoveOnEnterConditionalEvent() { OnEnterConditionalEvents = nullptr; }
void TriggerEvents::RemoveOnExitConditionalEvent() { OnExitConditionalEvents = nullptr; }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::TriggerEvents, [](spn::TypeBuilder<spn::game::TriggerEvents>& t) {
    using spn::game::TriggerEvents;
    t.Field("TriggerTags", &TriggerEvents::TriggerTags);
    t.Field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent);
    t.Field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent);
    t.Field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents);
    t.Field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents);
    t.Operation("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent);
    t.Operation("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent);
    t.Operation("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent);
    t.Operation("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
})
