/*
 * Switches a set of hand IK targets and hand poses on or off together. SetIk does all the work,
 * and is called either by the component's own enabling and disabling or, with
 * HandleFromActionTrigger set, by whoever holds the set. Weights jump straight between 0 and 1,
 * with no fade.
 */
#include "game/characters/StateIK.hpp"

#include "engine/reflect/Registry.hpp"
#include "packages/ik/FullBodyIK.hpp"
#include "packages/ik/HandPoser.hpp"

namespace spn::game {

namespace {

void SwitchHand(IKEffector& effector, Transform* target, bool position, bool rotation, float weight) {
    // The target is assigned when switching off too; the zero weights are what end the pull. A
    // weight whose flag is off keeps its value.
    effector.target = target;
    if (position) effector.positionWeight = weight;
    if (rotation) effector.rotationWeight = weight;
}

void SwitchPose(HandPoser& poser, Transform* pose, bool status) {
    // The pose is in place before the poser is enabled, and cleared before it is disabled.
    poser.poseRoot = status ? pose : nullptr;
    poser.SetEnabled(status);
}

}  // namespace

void StateIK::OnEnable() {
    // With the flag set, an ActionTrigger decides the timing, so enabling the object must not
    // start the IK early.
    if (!HandleFromActionTrigger) SetIk(true);
}

void StateIK::OnDisable() {
    if (!HandleFromActionTrigger) SetIk(false);
}

void StateIK::SetIk(bool status) {
    const float w = status ? 1.0f : 0.0f;
    if (FullBodyIK* body = Body.Get()) {
        // A hand without a target is left alone, so another user of the same body can go on
        // driving it.
        if (LeftHand) SwitchHand(body->leftHandEffector, LeftHand.Get(), EffectPostion, EffectRotation, w);
        if (RightHand) SwitchHand(body->rightHandEffector, RightHand.Get(), EffectPostion, EffectRotation, w);
    }
    // The posers are independent of the body and switch even when Body is unset.
    if (RightHandPoser) SwitchPose(*RightHandPoser, RightHandPoseTransfrom.Get(), status);
    if (LeftHandPoser) SwitchPose(*LeftHandPoser, LeftHandPoseTransForm.Get(), status);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::StateIK, [](spn::TypeBuilder<spn::game::StateIK>& t) {
    using spn::game::StateIK;
    t.Field("HandleFromActionTrigger", &StateIK::HandleFromActionTrigger);
    t.Field("Body", &StateIK::Body);
    t.Field("EffectPostion", &StateIK::EffectPostion);
    t.Field("EffectRotation", &StateIK::EffectRotation);
    t.Field("RightHand", &StateIK::RightHand);
    t.Field("LeftHand", &StateIK::LeftHand);
    t.Field("RightHandPoser", &StateIK::RightHandPoser);
    t.Field("LeftHandPoser", &StateIK::LeftHandPoser);
    t.Field("RightHandPoseTransfrom", &StateIK::RightHandPoseTransfrom);
    t.Field("LeftHandPoseTransForm", &StateIK::LeftHandPoseTransForm);
    t.Operation("SetIk", &StateIK::SetIk);
})
