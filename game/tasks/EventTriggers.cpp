/*
 * Registers the four events as fields and no operation, since the component's own lifecycle
 * methods are what invoke them.
 */
#include "game/tasks/EventTriggers.hpp"

#include "engine/reflect/Registry.hpp"

SPN_REGISTER_COMPONENT(spn::game::EventTriggers, [](spn::TypeBuilder<spn::game::EventTriggers>& t) {
    using spn::game::EventTriggers;
    t.Field("OnAwakeEvent", &EventTriggers::OnAwakeEvent);
    t.Field("OnEnableEvent", &EventTriggers::OnEnableEvent);
    t.Field("OnStartEvent", &EventTriggers::OnStartEvent);
    t.Field("OnDisableEvents", &EventTriggers::OnDisableEvents);
})
