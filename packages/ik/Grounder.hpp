#pragma once
#include <glm/glm.hpp>

#include "engine/animation/Avatar.hpp"
#include "engine/physics/LayerMask.hpp"
#include "packages/ik/IKSolverComponent.hpp"

namespace spn {

// Foot placement: after the animation, a ray straight down past each foot finds the ground
// under it; a foot over ground higher than where the character stands is lifted by the
// difference, one over lower ground lowered, and the pelvis (the Hips bone) goes down with
// the lower foot so that both can reach (or up, when both stand higher). The legs bend to
// match (a two-bone solve per leg) and the feet tilt with the ground. `weight` scales all of
// it (0: the animated pose). Changes ease in at footSpeed and pelvisSpeed (per second).
//
// Heights are measured along the character's up from its root (the animator's object), which
// stands on the ground it was placed on; ground further than maxStep above or below is left alone.
class Grounder final : public IKSolverComponent {
public:
    float weight = 1.0f;
    LayerMask layers;         // what counts as ground
    float maxStep = 0.5f;     // metres up or down that a foot reaches for
    float footSpeed = 10.0f;  // how fast feet follow the ground (fraction of the gap per second)
    float pelvisSpeed = 5.0f;
    float footRotationWeight = 1.0f;
    float maxFootRotation = 45.0f;  // degrees

    // The ground height under each foot as last found, relative to the root (eased).
    float leftFootOffset() const { return left_.offset; }
    float rightFootOffset() const { return right_.offset; }
    float pelvisOffset() const { return pelvisOffset_; }

    void OnDisable() override;
    IKStage Stage() const override { return IKStage::Grounder; }
    void Solve(IKSystem& system) override;

private:
    struct Foot {
        float offset = 0.0f;  // eased ground height under the foot
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec3 animated{0.0f};  // the foot's position before the pelvis moved
        bool valid = false;
    };
    // Finds the ground under a foot and eases its offset and normal towards it.
    void Probe(Foot& foot, const Transform& bone, const Transform& root, float step);
    void PlaceFoot(IKSystem& system, Foot& foot, HumanBone upperRole, HumanBone midRole, HumanBone endRole,
                   const Transform& root, float w);

    Foot left_;
    Foot right_;
    float pelvisOffset_ = 0.0f;
};

}  // namespace spn
