#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn::game {

// A trigger zone that carries what enters it: an object with one of `TriggerTags` becomes a
// child of the zone's object, keeping its place in the world (from then on it moves with the
// zone), and leaving puts it back at the scene root where it was let go. A tag listed twice
// fires twice.
class MakeChildEvent final : public Component {
public:
    std::vector<std::string> TriggerTags{"Player"};
    SceneEvent OnTriggerEnterEvent;
    SceneEvent OnTriggerExitEvent;

    bool WantsUpdates() const override { return false; }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Carry(Collider& other, Transform* parent, const SceneEvent& event);
};

}  // namespace spn::game
