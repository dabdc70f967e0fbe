#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn {
class Button;
}

namespace spn::game {

class ConditionalTriggerEvents;

// Binds the shared action button to this object for one click: AssignEvents shows the button
// and makes this component its only run-time click handler; the click fires OnButtonClick
// (and the attached conditional events), then unbinds and hides the button unless the click
// bound it anew. Beside a TriggerEvents
// zone whose enter event calls AssignEvents this is a context button, let go on leaving.
class ButtonEventsAssign final : public Component {
public:
    Ref<::spn::Button> Button;
    SceneEvent OnButtonClick;
    Ref<ConditionalTriggerEvents> ConditionalEvents;

    bool WantsUpdates() const override { return false; }

    void AssignEvents();
    void Events();
    void AddConditionalEvent(ConditionalTriggerEvents* events);
    void RemoveConditionalEvent();

    // Whether the button's click runs this binding now.
    bool HoldsButton() const;
    // Unbinds and hides the button unless another binding holds it now, so leaving one zone
    // never takes the button from the next zone the player already stands in.
    void Release();

private:
    void Unbind();
    int listener_ = 0;  // this binding's click handler on Button
};

}  // namespace spn::game
