/*
 * Hands each ticked tween the frame's time through Tween::Advance, unscaled when it ignores the
 * time scale, otherwise scaled.
 */
#include "packages/tween/TweenSystem.hpp"

#include "engine/core/World.hpp"
#include "packages/tween/Tween.hpp"

namespace spn {

void TweenSystem::Run(World& world, FrameStep) {
    const float scaled = world.time.deltaTime;
    const float unscaled = world.time.unscaledDeltaTime;
    Tick([&](Tween& t) { t.Advance(t.ignoreTimeScale ? unscaled : scaled); });
}

}  // namespace spn
