#include "engine/animation/AnimatorSystem.hpp"

#include <algorithm>

#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"

namespace spn {

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) { std::erase(animators_, &animator); }

void AnimatorSystem::Run(World& world) {
    // An animator's events and behaviours may switch others on or off: step a snapshot.
    running_.assign(animators_.begin(), animators_.end());
    const float dt = world.time.deltaTime;
    for (const Ref<Animator>& ref : running_)
        if (Animator* a = ref.Get(); a && a->isActiveAndEnabled()) a->Evaluate(dt);
    running_.clear();
}

}  // namespace spn
