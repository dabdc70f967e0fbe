/*
 * Moves both hands towards their targets, one arm after the other, by the same steps. SolveArm
 * skips an arm without a target or weight, gets its three bones, bends the arm to bring the hand
 * to a blended point, and then blends the hand's rotation. The two weights work independently, so
 * a hand can turn without being moved.
 */
#include "packages/ik/FullBodyIK.hpp"

#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/ik/IKSystem.hpp"
#include "packages/ik/TwoBoneSolve.hpp"

namespace spn {

void FullBodyIK::Solve(IKSystem& system) {
    SolveArm(system, leftHandEffector, HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand);
    SolveArm(system, rightHandEffector, HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand);
}

void FullBodyIK::SolveArm(IKSystem& system, const IKEffector& effector, HumanBone upperRole, HumanBone midRole,
                          HumanBone endRole) {
    const Transform* target = effector.target.Get();
    const float positionWeight = math::Clamp01(effector.positionWeight);
    const float rotationWeight = math::Clamp01(effector.rotationWeight);
    // Leaves before the bones are touched, so an idle effector does not affect the arm.
    if (!target || (positionWeight <= 0.0f && rotationWeight <= 0.0f)) return;
    const std::optional<Limb> limb = TouchLimb(system, upperRole, midRole, endRole);
    if (!limb) return;
    const auto [upper, mid, end] = *limb;
    if (positionWeight > 0.0f) {
        // The goal is measured from the hand's current position: 10 units away at weight 0.25, it
        // lies 2.5 units along the way.
        const glm::vec3 goal = math::Lerp(end->Position(), target->Position(), positionWeight);
        // Elbows bend back when the animation holds the arm straight.
        SolveTwoBone(*upper, *mid, *end, goal, -CharacterRoot()->Forward());
    }
    // Comes last, so that the turning of shoulder and elbow cannot disturb the rotation set here.
    if (rotationWeight > 0.0f) end->SetRotation(math::Slerp(end->Rotation(), target->Rotation(), rotationWeight));
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::FullBodyIK, [](spn::TypeBuilder<spn::FullBodyIK>& t) {
    using spn::FullBodyIK;
    t.Field("animator", &FullBodyIK::animator);
    t.Field("leftHandEffector", &FullBodyIK::leftHandEffector);
    t.Field("rightHandEffector", &FullBodyIK::rightHandEffector);
})
