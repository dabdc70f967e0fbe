/*
 * Hands the world's frame time to the directors its ticker visits, once per run.
 */
#include "engine/timeline/TimelineSystem.hpp"

#include "engine/core/World.hpp"
#include "engine/timeline/PlayableDirector.hpp"

namespace spn {

void TimelineSystem::Run(World& world, FrameStep) {
    const float dt = world.time.deltaTime;
    Tick([dt](PlayableDirector& d) { d.Tick(dt); });
}

}  // namespace spn
