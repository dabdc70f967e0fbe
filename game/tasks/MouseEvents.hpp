#pragma once
#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/pointer/PressHandler.hpp"

namespace spn::game {

// A press on this object's collider in the 3D scene and its release (wherever the pointer is
// then) as two scene events: a button on a machine held with the mouse or a finger.
class MouseEvents final : public Component, public IPressHandler {
public:
    SceneEvent mouseDownEvent;
    SceneEvent mouseUpEvent;

    void OnEnable() override;
    void OnPressDown(PointerEventData& eventData) override;
    void OnPressUp(PointerEventData& eventData) override;
    bool WantsUpdates() const override { return false; }
};

}  // namespace spn::game
