#pragma once
#include "engine/core/Component.hpp"

namespace spn {

class GameObject;

// Fades, locks or lets pointers through a whole UI subtree. Groups nest: the alphas of all
// enabled groups above an element multiply, and any of them turning interactable or
// blocksRaycasts off turns it off below; a group with ignoreParentGroups stops the climb.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;          // 0..1, multiplies the colour alpha of every graphic below
    bool interactable = true;    // off: buttons and sliders below take no clicks or drags
    bool blocksRaycasts = true;  // off: graphics below are not hit; pointers reach what lies behind
    bool ignoreParentGroups = false;

    bool WantsUpdates() const override { return false; }

    // What the groups on `object` and above it make of it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace spn
