#pragma once
#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace spn::game {

// A press and its release on a UI element (a HUD button) as two scene events, for the tasks
// that work while held.
class IPointers final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    SceneEvent mouseButtonDownTask;
    SceneEvent mouseButtonUpTask;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    bool WantsUpdates() const override { return false; }
};

}  // namespace spn::game
