#include "packages/tween/TweenSystem.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "packages/tween/Tween.hpp"

namespace spn {

void TweenSystem::Add(Tween& tween) {
    if (std::find(tweens_.begin(), tweens_.end(), &tween) == tweens_.end()) tweens_.push_back(&tween);
}

void TweenSystem::Remove(Tween& tween) { std::erase(tweens_, &tween); }

void TweenSystem::Run(World& world) {
    // A tween's events may switch other tweens on or off, or destroy them: step a snapshot.
    running_.assign(tweens_.begin(), tweens_.end());
    const float scaled = world.time.deltaTime;
    const float unscaled = world.time.unscaledDeltaTime;
    for (const Ref<Tween>& ref : running_)
        if (Tween* t = ref.Get(); t && t->isActiveAndEnabled()) t->Advance(t->ignoreTimeScale ? unscaled : scaled);
    running_.clear();
}

}  // namespace spn
