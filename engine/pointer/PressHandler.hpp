#pragma once
#include "engine/ui/PointerEventData.hpp"

namespace spn {

// What a component on a scene object implements to hear the primary pointer (the left mouse
// button, or a finger that lands while no other is down) press its object's collider, hold,
// and let go: the same gesture with a mouse and with one finger. Only the collider's own object hears it, not its
// parents. The hold and the release go to the object that took the press, wherever the
// pointer has gone since, and even when the pointer has moved over the UI.
class IPressHandler {
public:
    virtual ~IPressHandler() = default;
    // The pointer went down on this object's collider.
    virtual void OnPressDown(PointerEventData&) {}
    // Every frame after that one while the press lasts, up to and including the frame it ends.
    virtual void OnPressHeld(PointerEventData&) {}
    // The press ended: the pointer was released or lost, over this object or not.
    virtual void OnPressUp(PointerEventData&) {}
};

}  // namespace spn
