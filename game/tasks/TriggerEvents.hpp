#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "game/tasks/TriggerTags.hpp"

namespace spn::game {

class ConditionalTriggerEvents;

// A trigger zone: an object tagged with an entry of TriggerTags coming in or going out fires
// the zone's events, and the conditional events a level step attached. Leaving also lets go
// of the shared action button when the zone's own ButtonEventsAssign still holds it.
class TriggerEvents final : public Component {
public:
    std::vector<std::string> TriggerTags = DefaultTriggerTags();
    SceneEvent OnTriggerEnterEvent;
    SceneEvent OnTriggerExitEvent;
    Ref<ConditionalTriggerEvents> OnEnterConditionalEvents;
    Ref<ConditionalTriggerEvents> OnExitConditionalEvents;

    bool WantsUpdates() const override { return false; }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void AddOnEnterConditionalEvent(ConditionalTriggerEvents* events);
    void AddOnExitConditionalEvent(ConditionalTriggerEvents* events);
    void RemoveOnEnterConditionalEvent();
    void RemoveOnExitConditionalEvent();
};

}  // namespace spn::game
