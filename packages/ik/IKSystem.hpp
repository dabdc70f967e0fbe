#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class IKSolverComponent;
class World;

// Runs the IK components after the frame's animation and LateUpdate, before the camera rigs:
// grounders first (they move the pelvis), then the look-at (the spine), the hands, the fingers.
//
// IK bends bones the animation may not pose every frame. So that it never builds on its own
// result, the bones it wrote are put back, before the animators run, to the pose they had
// before it, unless something else moved them since; the animation then poses them afresh.
// A bone an IK component stops touching (weight 0, component off) so shows its animated pose.
class IKSystem final : public WorldSystem {
public:
    static constexpr int kOrder = 100;  // after LateUpdate, before the camera brains (500)

    explicit IKSystem(World& world);

    FramePhase Phase() const override { return FramePhase::PostLateUpdate; }
    int Order() const override { return kOrder; }
    void Run(World& world) override;

    void Add(IKSolverComponent& solver);
    void Remove(IKSolverComponent& solver);

    // A solver calls this before it moves a bone in this pass, so the bone's pose as the
    // animation left it can be restored next frame.
    void Touch(Transform& bone);
    // Puts last pass's bones back to their animated pose where nothing moved them since.
    void RestorePoses();

private:
    struct TouchedBone {
        Ref<Transform> bone;
        glm::vec3 basePosition{0.0f};
        glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 writtenPosition{0.0f};
        glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::vector<Ref<IKSolverComponent>> solvers_;  // in the order they came on
    std::vector<Ref<IKSolverComponent>> running_;
    std::vector<TouchedBone> touched_;
    bool inPass_ = false;
};

// Runs IKSystem::RestorePoses after the Update and the timelines, before the animators.
class IKPoseRestore final : public WorldSystem {
public:
    static constexpr int kOrder = 90;  // timelines are 50, animators 100

    FramePhase Phase() const override { return FramePhase::PostUpdate; }
    int Order() const override { return kOrder; }
    void Run(World& world) override;
};

}  // namespace spn
