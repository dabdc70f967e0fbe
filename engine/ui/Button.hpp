#pragma once
#include "engine/events/SceneEvent.hpp"
#include "engine/ui/Selectable.hpp"

namespace spn {

// A control that runs onClick when it is clicked (pressed and released over it) while it is
// on and interactable. Code adds its own listeners through onClick.AddListener.
class Button final : public Selectable, public IPointerClickHandler {
public:
    SceneEvent onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks it as a pointer would: nothing when it is off or not interactable.
    void Press();
};

}  // namespace spn
