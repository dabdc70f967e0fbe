// The routine and delayed-call members of Component, which hand over to the world's scheduler.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/routine/RoutineScheduler.hpp"

namespace spn {

RoutineId Component::StartRoutine(Routine routine) {
    // Routine is move-only, so the coroutine frame changes hands here: afterwards the scheduler
    // owns it, or destroys it unstarted when it turns the routine down.
    return world().Get<RoutineScheduler>().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    // With no scheduler in the world nothing can have been started, so a null here means there is
    // nothing to stop. The other members that stop, cancel or query do the same.
    if (auto* scheduler = world().TryGet<RoutineScheduler>()) scheduler->Stop(id);
}

void Component::StopAllRoutines() {
    if (auto* scheduler = world().TryGet<RoutineScheduler>()) scheduler->StopAll(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // Leaving out the repeat time gives the scheduler's default of -1, which marks a call that
    // runs once.
    world().Get<RoutineScheduler>().Invoke(*this, operation, delaySeconds);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    // The sign of repeatSeconds decides: a negative value runs the operation once, like Invoke,
    // and 0 repeats it once per frame.
    world().Get<RoutineScheduler>().Invoke(*this, operation, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    if (auto* scheduler = world().TryGet<RoutineScheduler>()) scheduler->CancelInvoke(*this);
}

void Component::CancelInvoke(std::string_view operation) {
    if (auto* scheduler = world().TryGet<RoutineScheduler>()) scheduler->CancelInvoke(*this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
    const auto* scheduler = world().TryGet<RoutineScheduler>();
    return scheduler != nullptr && scheduler->IsInvoking(*this, operation);
}

}  // namespace spn
