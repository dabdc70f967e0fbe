#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class FullBodyIK;
class Routine;
}  // namespace spn

namespace spn::game {

// Pulls the shown avatar's right hand towards a target (the screwdriver's grip), a step per
// call, so a scene event fired every frame brings the hand smoothly onto it.
class IkHandler final : public Component {
public:
    Ref<Transform> Handtarget;
    Ref<GameObject> Player;  // the player root; child i is avatar variant i
    Ref<FullBodyIK> Body;    // the shown avatar's, found again at each IkTarget
    float speed = 0.5f;

    bool WantsUpdates() const override { return false; }

    void IkTarget();
    // After half a second, one step of the right hand back towards its animation.
    void ToggleIkTarget();

private:
    Routine LowerHand();
};

}  // namespace spn::game
