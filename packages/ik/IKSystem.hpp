#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentTicker.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class IKSolverComponent;
class World;

// Runs the IK components once the frame's animation and LateUpdate are done: grounders first
// (they move the pelvis), then the look-at (the spine), the hands, the fingers.
//
// IK bends bones the animation may not pose every frame. So that it never builds on its own
// result, the bones it wrote are put back, before the animators run, to the pose they had
// before it, unless something else moved them since; the animation then poses them afresh.
// A bone an IK component stops touching (weight 0, component off) so shows its animated pose.
class IKSystem final : public WorldSystem, public ComponentTicker<IKSolverComponent> {
public:
    IKSystem() : WorldSystem({FrameStep::IkPoseRestore, FrameStep::Ik}) {}

    // IkPoseRestore puts last pass's bones back; Ik solves.
    void Run(World& world, FrameStep step) override;

    // A solver calls this before it moves a bone in this pass, so the bone's pose as the
    // animation left it can be restored next frame.
    void Touch(Transform& bone);
    // Puts last pass's bones back to their animated pose where nothing moved them since.
    void RestorePoses();

private:
    void Solve();

    struct TouchedBone {
        Ref<Transform> bone;
        glm::vec3 basePosition{0.0f};
        glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 writtenPosition{0.0f};
        glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::vector<TouchedBone> touched_;
    bool inPass_ = false;
};

}  // namespace spn
