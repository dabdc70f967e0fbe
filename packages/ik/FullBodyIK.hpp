#pragma once
#include "engine/animation/Avatar.hpp"
#include "packages/ik/IKEffector.hpp"
#include "packages/ik/IKSolverComponent.hpp"

namespace spn {

// Pulls a character's hands onto targets after the animation, each arm by its own effector:
// the shoulder and elbow turn (an exact two-bone solve) so that the hand lies on the point
// between its animated position and the target given by positionWeight; the hand then turns
// from its animated rotation towards the target's by rotationWeight. A target out of reach
// gets the arm held straight, pointing at it. Bones come from the avatar's roles
// LeftUpperArm, LeftLowerArm, LeftHand and the right-hand ones.
class FullBodyIK final : public IKSolverComponent {
public:
    IKEffector leftHandEffector;
    IKEffector rightHandEffector;

    IKStage Stage() const override { return IKStage::Limbs; }
    void Solve(IKSystem& system) override;

private:
    void SolveArm(IKSystem& system, const IKEffector& effector, HumanBone upperRole, HumanBone midRole,
                  HumanBone endRole);
};

}  // namespace spn
