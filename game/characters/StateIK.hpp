#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class FullBodyIK;
class HandPoser;
}  // namespace spn

namespace spn::game {

// A prepared set of hand targets and hand poses for one task (hands on a torch, on a
// keyboard), switched on and off as a whole: by the action that uses it, or by enabling this
// component when no action handles it.
class StateIK final : public Component {
public:
    bool HandleFromActionTrigger = true;
    Ref<FullBodyIK> Body;
    bool EffectPostion = true;
    bool EffectRotation = false;
    Ref<Transform> RightHand;
    Ref<Transform> LeftHand;
    Ref<HandPoser> RightHandPoser;
    Ref<HandPoser> LeftHandPoser;
    Ref<Transform> RightHandPoseTransfrom;
    Ref<Transform> LeftHandPoseTransForm;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // On: the hands go fully to their targets and take their poses; off: weight 0, no pose.
    void SetIk(bool status);
};

}  // namespace spn::game
