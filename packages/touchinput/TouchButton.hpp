#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace spn {

// An on-screen button: held while a finger (or the mouse) presses the UI element it sits on,
// it feeds the named button `buttonName` ("Jump"), so GetButton, GetButtonDown and GetButtonUp
// read it like the keys of that name, from the next frame. `key`, when set (a key name such
// as "left shift"), is pressed and released with it, for controls the game reads as a key.
// Switched off while held, it lets go.
class TouchButton final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName = "Jump";
    std::string key;

    bool isHeld() const { return !pointers_.empty(); }

    bool WantsUpdates() const override { return false; }
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    void Feed(bool down);

    std::vector<int> pointers_;  // every pointer holding it; it lets go with the last
};

}  // namespace spn
