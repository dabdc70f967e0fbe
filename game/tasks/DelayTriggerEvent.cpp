/*
 * Waits out a delay in a routine and then invokes Events, by one of two paths chosen at the call:
 * a plain timed wait, or a frame-by-frame countdown when TimerText is set. Overlapping countdowns
 * share that one label and are counted in countdowns_, which OnDisable resets after stopping them.
 */
#include "game/tasks/DelayTriggerEvent.hpp"

#include <cmath>
#include <string>

#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "engine/ui/Text.hpp"

namespace spn::game {

void DelayTriggerEvent::TriggerEvent(float time) {
    if (TimerText)
        StartRoutine(CountDown(time));
    else
        StartRoutine(FireAfter(time));
}

Routine DelayTriggerEvent::FireAfter(float time) {
    co_await WaitForSeconds(time);
    Events.Invoke();
}

Routine DelayTriggerEvent::CountDown(float time) {
    ++countdowns_;
    float remaining = time;
    // The exact comparison works because MoveTowards stops at its target: 0.05 s left and a 0.1 s
    // frame give 0, not -0.05.
    while (remaining != 0.0f) {
        // Repeated on each pass because another countdown that ends hides the shared label.
        ShowTimer(true);
        remaining = math::MoveTowards(remaining, 0.0f, world().time.deltaTime);
        // Whole seconds, halves away from zero: 2.5 s left reads 3.
        if (TimerText) TimerText->text = std::to_string(std::lround(remaining));
        co_await NextFrame();
    }
    --countdowns_;
    ShowTimer(false);
    Events.Invoke();
}

void DelayTriggerEvent::ShowTimer(bool shown) {
    if (TimerText) TimerText->gameObject().SetActive(shown);
}

// Cancelled countdowns take their display with them rather than leave it frozen on screen.
void DelayTriggerEvent::OnDisable() {
    StopAllRoutines();
    if (countdowns_ > 0) ShowTimer(false);
    // Stopped routines never reach their own decrement, so the count is cleared here.
    countdowns_ = 0;
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::DelayTriggerEvent, [](spn::TypeBuilder<spn::game::DelayTriggerEvent>& t) {
    using spn::game::DelayTriggerEvent;
    t.Field("Events", &DelayTriggerEvent::Events);
    t.Field("TimerText", &DelayTriggerEvent::TimerText);
    t.Operation("TriggerEvent", &DelayTriggerEvent::TriggerEvent);
})
