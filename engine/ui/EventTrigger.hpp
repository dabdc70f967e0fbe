#pragma once
#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace spn {

// Hands the pointer events its object hears to the scene as scene events, so a scene can
// wire a press and its release (a hold), a click, or hovering to any operation. It works on
// a UI element and on a scene object with a collider alike, since scene pointers send the
// same events. Presses, releases and clicks are the primary button's (the left mouse
// button, or a finger).
class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler {
public:
    SceneEvent onPointerDown;
    SceneEvent onPointerUp;  // after a press on this object, wherever the pointer is released
    SceneEvent onPointerClick;
    SceneEvent onPointerEnter;
    SceneEvent onPointerExit;

    bool WantsUpdates() const override { return false; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
};

}  // namespace spn
