#include "packages/ik/IKSystem.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "packages/ik/IKSolverComponent.hpp"

namespace spn {

IKSystem::IKSystem(World& world) { world.Get<IKPoseRestore>(); }

void IKPoseRestore::Run(World& world) {
    if (auto* system = world.TryGet<IKSystem>()) system->RestorePoses();
}

void IKSystem::Add(IKSolverComponent& solver) {
    Remove(solver);
    solvers_.emplace_back(&solver);
}

void IKSystem::Remove(IKSolverComponent& solver) {
    std::erase_if(solvers_, [&](const Ref<IKSolverComponent>& s) { return !s || s.Get() == &solver; });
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

void IKSystem::Run(World&) {
    // A pass without an animation frame in between (a second Run in one frame) starts from
    // the animated pose all the same.
    RestorePoses();
    running_.assign(solvers_.begin(), solvers_.end());
    std::stable_sort(running_.begin(), running_.end(),
                     [](const Ref<IKSolverComponent>& a, const Ref<IKSolverComponent>& b) {
                         const int sa = a ? static_cast<int>(a->Stage()) : 0;
                         const int sb = b ? static_cast<int>(b->Stage()) : 0;
                         return sa < sb;
                     });
    inPass_ = true;
    for (const Ref<IKSolverComponent>& ref : running_) {
        IKSolverComponent* solver = ref.Get();
        if (solver && solver->isActiveAndEnabled()) solver->Solve(*this);
    }
    inPass_ = false;
    running_.clear();
    for (TouchedBone& t : touched_) {
        if (Transform* bone = t.bone.Get()) {
            t.writtenPosition = bone->LocalPosition();
            t.writtenRotation = bone->LocalRotation();
        }
    }
}

}  // namespace spn
