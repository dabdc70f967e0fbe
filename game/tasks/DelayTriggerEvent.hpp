#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn {
class Routine;
class Text;
}  // namespace spn

namespace spn::game {

// Fires `Events` a given time after each TriggerEvent call, counting down on `TimerText`
// (whole seconds, rounded) while it waits when there is one. Calls run side by side.
class DelayTriggerEvent final : public Component {
public:
    SceneEvent Events;
    Ref<Text> TimerText;

    bool WantsUpdates() const override { return false; }
    void OnDisable() override;

    void TriggerEvent(float time);

private:
    Routine FireAfter(float time);
    Routine CountDown(float time);
    void ShowTimer(bool shown);

    int countdowns_ = 0;  // countdowns showing on TimerText
};

}  // namespace spn::game
