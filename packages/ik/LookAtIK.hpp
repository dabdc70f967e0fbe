#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/animation/Avatar.hpp"
#include "packages/ik/IKSolverComponent.hpp"

namespace spn {

// Turns a character's spine and head after the animation so that the head faces `target`.
// weight fades the whole look in and out (0..1). The spine bones (Spine, Chest, UpperChest,
// Neck, those the avatar has) share spineWeight of the turn, the head then takes headWeight
// of what is left: at weight 1 and headWeight 1 the head faces the target exactly.
// clampWeight holds the look back the further the target is from where the head faces in the
// animation: 0 never, 1 fully for a target straight behind (a target to the side gets half).
//
// Which way the head faces is read once, at the start, as the character's forward direction:
// the pose the skeleton is in then is taken as looking ahead.
class LookAtIK final : public IKSolverComponent {
public:
    Ref<Transform> target;
    float weight = 1.0f;
    float headWeight = 1.0f;
    float spineWeight = 0.5f;
    float clampWeight = 0.5f;

    void SetLookAtWeight(float value) { weight = value; }

    void Start() override;
    IKStage Stage() const override { return IKStage::LookAt; }
    void Solve(IKSystem& system) override;

private:
    static constexpr std::array<HumanBone, 4> kSpineRoles{HumanBone::Spine, HumanBone::Chest, HumanBone::UpperChest,
                                                          HumanBone::Neck};
    // The head's facing, as a direction in its own local space.
    bool CaptureAxes();
    // Turns `bone` by `share` of the turn that makes the head face the target.
    void TurnTowards(IKSystem& system, Transform& bone, Transform& head, float share, float clamp);

    glm::vec3 headAxis_{0.0f, 0.0f, 1.0f};
    bool captured_ = false;
};

}  // namespace spn
