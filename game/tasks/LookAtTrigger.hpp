#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "game/tasks/TriggerTags.hpp"

namespace spn::game {

// A trigger zone whose lookers (a customer, a mechanic) turn about the vertical axis to face
// whoever tagged with an entry of TriggerTags walks in, measured from the zone's own position.
class LookAtTrigger final : public Component {
public:
    std::vector<std::string> TriggerTags = DefaultTriggerTags();
    std::vector<Ref<Transform>> Looker;
    SceneEvent OnTriggerEnterEvent;
    SceneEvent OnTriggerExitEvent;

    bool WantsUpdates() const override { return false; }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void TurnLookers(const Transform& toward);
};

}  // namespace spn::game
