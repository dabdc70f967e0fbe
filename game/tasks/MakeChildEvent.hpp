#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"
#include "game/tasks/TriggerTags.hpp"

namespace spn::game {

// A zone that carries what comes in: an object tagged with an entry of TriggerTags becomes a
// child of this object where it stands (and rides along with it), and is let go to the scene
// root where it stands when it leaves.
class MakeChildEvent final : public Component {
public:
    std::vector<std::string> TriggerTags = DefaultTriggerTags();
    SceneEvent OnTriggerEnterEvent;
    SceneEvent OnTriggerExitEvent;

    bool WantsUpdates() const override { return false; }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace spn::game
