#pragma once
#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn::game {

// Turns its own lifecycle into scene events: creation, each enabling, the start and each
// disabling.
class EventTriggers final : public Component {
public:
    SceneEvent OnAwakeEvent;
    SceneEvent OnEnableEvent;
    SceneEvent OnStartEvent;
    SceneEvent OnDisableEvents;

    bool WantsUpdates() const override { return false; }
    void Awake() override { OnAwakeEvent.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void Start() override { OnStartEvent.Invoke(); }
    void OnDisable() override { OnDisableEvents.Invoke(); }
};

}  // namespace spn::game
