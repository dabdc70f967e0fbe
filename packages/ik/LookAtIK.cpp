/*
 * Turns the spine bones and then the head so that the head's facing swings to a target.
 * CaptureAxes stores that facing in head space once; Solve fixes one clamp from the incoming pose
 * and calls TurnTowards per bone. Each call measures the head anew, so it works on the turn that
 * earlier bones left over.
 */
#include "packages/ik/LookAtIK.hpp"

#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/ik/IKSystem.hpp"

namespace spn {

void LookAtIK::Start() { CaptureAxes(); }

bool LookAtIK::CaptureAxes() {
    if (captured_) return true;
    Transform* head = Bone(HumanBone::Head);
    if (!head) return false;
    // Undoing the head's rotation leaves a local axis, which a later head rotation turns back into
    // a world facing.
    headAxis_ = glm::inverse(head->Rotation()) * CharacterRoot()->Forward();
    captured_ = true;
    return true;
}

void LookAtIK::TurnTowards(IKSystem& system, Transform& bone, Transform& head, float share, float clamp) {
    if (share <= 0.0f) return;
    const glm::vec3 facing = head.Rotation() * headAxis_;
    const glm::vec3 toTarget = target->Position() - head.Position();
    if (glm::length(toTarget) < 1e-5f) return;
    const glm::quat turn = math::FromToRotation(facing, toTarget);
    system.Touch(bone);
    bone.SetRotation(math::Slerp(glm::quat(1, 0, 0, 0), turn, share * clamp) * bone.Rotation());
}

void LookAtIK::Solve(IKSystem& system) {
    const float w = math::Clamp01(weight);
    if (!target || w <= 0.0f || !CaptureAxes()) return;
    Transform* head = Bone(HumanBone::Head);
    // Still needed once the axis is captured, as CaptureAxes then returns without looking for the
    // head.
    if (!head) return;

    // How far the target lies from where the animated head faces decides the clamp, once for
    // the whole chain, so the spine and head hold back alike.
    const glm::vec3 toTarget = target->Position() - head->Position();
    const float away = math::Angle(head->Rotation() * headAxis_, toTarget);
    // With clampWeight 0.5 a target 90 degrees away gives 1 - 0.5 * 90 / 180 = 0.75.
    const float clamp = 1.0f - math::Clamp01(clampWeight) * away / 180.0f;

    std::array<Transform*, kSpineRoles.size()> spine{};
    size_t count = 0;
    for (HumanBone role : kSpineRoles)
        if (Transform* bone = OptionalBone(role); bone && bone != head) spine[count++] = bone;
    // Each spine bone takes an equal part of spineWeight of the turn that is left to make.
    const float spineShare = count > 0 ? w * math::Clamp01(spineWeight) / static_cast<float>(count) : 0.0f;
    // Four bones at weight 1 and spineWeight 0.5 each take 0.125 of the remaining turn, before the
    // clamp.
    for (size_t i = 0; i < count; ++i) TurnTowards(system, *spine[i], *head, spineShare, clamp);
    TurnTowards(system, *head, *head, w * math::Clamp01(headWeight), clamp);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::LookAtIK, [](spn::TypeBuilder<spn::LookAtIK>& t) {
    using spn::LookAtIK;
    t.Field("animator", &LookAtIK::animator);
    t.Field("target", &LookAtIK::target);
    t.Field("weight", &LookAtIK::weight);
    t.Field("headWeight", &LookAtIK::headWeight);
    t.Field("spineWeight", &LookAtIK::spineWeight);
    t.Field("clampWeight", &LookAtIK::clampWeight);
    t.Operation("SetLookAtWeight", &LookAtIK::SetLookAtWeight);
})
