/*
 * Registers the event as a field and OnEvent as an operation callable by name; the behaviour
 * itself is the single inline Invoke in the class.
 */
#include "game/tasks/ConditionalTriggerEvents.hpp"

#include "engine/reflect/Registry.hpp"

SPN_REGISTER_COMPONENT(spn::game::ConditionalTriggerEvents,
                       [](spn::TypeBuilder<spn::game::ConditionalTriggerEvents>& t) {
                           using spn::game::ConditionalTriggerEvents;
                           t.Field("OnTriggerEvent", &ConditionalTriggerEvents::OnTriggerEvent);
                           t.Operation("OnEvent", &ConditionalTriggerEvents::OnEvent);
                       })
