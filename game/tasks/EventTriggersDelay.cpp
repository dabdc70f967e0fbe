#include "game/tasks/EventTriggersDelay.hpp"

#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"

namespace spn::game {

void EventTriggersDelay::OnEnable() { wait_ = StartRoutine(FireAfterDelay()); }

// A disabled component keeps its routines; without this, off and on again within the delay
// would fire twice.
void EventTriggersDelay::OnDisable() { StopRoutine(wait_); }

Routine EventTriggersDelay::FireAfterDelay() {
    co_await WaitForSeconds(EnableDelay);
    OnEnableEvent.Invoke();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::EventTriggersDelay, [](spn::TypeBuilder<spn::game::EventTriggersDelay>& t) {
    using spn::game::EventTriggersDelay;
    t.Field("EnableDelay", &EventTriggersDelay::EnableDelay);
    t.Field("OnEnableEvent", &EventTriggersDelay::OnEnableEvent);
})
