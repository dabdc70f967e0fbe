#pragma once
#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn::game {

// A swappable second event source: a level step attaches it to a trigger zone or a button,
// whose next contact or click then runs OnTriggerEvent too.
class ConditionalTriggerEvents final : public Component {
public:
    SceneEvent OnTriggerEvent;

    bool WantsUpdates() const override { return false; }
    void OnEvent() { OnTriggerEvent.Invoke(); }
};

}  // namespace spn::game
