#pragma once
#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn {
class Routine;
}

namespace spn::game {

// Fires OnEnableEvent `EnableDelay` seconds of game time after each enabling. Switching it
// off (its object or the component itself) cancels the wait, so every enabling fires once.
class EventTriggersDelay final : public Component {
public:
    float EnableDelay = 0.0f;
    SceneEvent OnEnableEvent;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine FireAfterDelay();
    RoutineId wait_ = 0;
};

}  // namespace spn::game
