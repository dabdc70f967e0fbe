#include "packages/ik/IKSystem.hpp"

#include "engine/core/World.hpp"
#include "packages/ik/IKSolverComponent.hpp"

namespace spn {

void IKSystem::Run(World&, FrameStep step) {
    if (step == FrameStep::IkPoseRestore)
        RestorePoses();
    else
        Solve();
}

void IKSystem::Touch(Transform& bone) {
    if (!inPass_) return;
    for (const TouchedBone& t : touched_)
        if (t.bone.Get() == &bone) return;
    TouchedBone t;
    t.bone = &bone;
    t.basePosition = bone.LocalPosition();
    t.baseRotation = bone.LocalRotation();
    touched_.push_back(t);
}

void IKSystem::RestorePoses() {
    for (const TouchedBone& t : touched_) {
        Transform* bone = t.bone.Get();
        if (!bone) continue;
        // Exactly what this system wrote: nothing else has posed the bone since.
        if (bone->LocalPosition() == t.writtenPosition) bone->SetLocalPosition(t.basePosition);
        if (bone->LocalRotation() == t.writtenRotation) bone->SetLocalRotation(t.baseRotation);
    }
    touched_.clear();
}

void IKSystem::Solve() {
    // A pass without an animation frame in between (a second pass in one frame) starts from
    // the animated pose all the same.
    RestorePoses();
    inPass_ = true;
    Tick([&](IKSolverComponent& solver) { solver.Solve(*this); },
         [](const IKSolverComponent& a, const IKSolverComponent& b) { return a.Stage() < b.Stage(); });
    inPass_ = false;
    for (TouchedBone& t : touched_) {
        if (Transform* bone = t.bone.Get()) {
            t.writtenPosition = bone->LocalPosition();
            t.writtenRotation = bone->LocalRotation();
        }
    }
}

}  // namespace spn
