/*
 * Run reads the frame's delta time once and hands it to each ticked animator's Evaluate.
 */
#include "engine/animation/AnimatorSystem.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"

namespace spn {

void AnimatorSystem::Run(World& world, FrameStep) {
    const float dt = world.time.deltaTime;
    Tick([dt](Animator& a) { a.Evaluate(dt); });
}

}  // namespace spn
