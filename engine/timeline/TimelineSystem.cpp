#include "engine/timeline/TimelineSystem.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/timeline/PlayableDirector.hpp"

namespace spn {

void TimelineSystem::Add(PlayableDirector& director) {
    if (std::find(directors_.begin(), directors_.end(), &director) == directors_.end()) directors_.push_back(&director);
}

void TimelineSystem::Remove(PlayableDirector& director) { std::erase(directors_, &director); }

void TimelineSystem::Run(World& world) {
    // Signals may switch other players on or off: tick a snapshot.
    running_.assign(directors_.begin(), directors_.end());
    const float dt = world.time.deltaTime;
    for (const Ref<PlayableDirector>& ref : running_)
        if (PlayableDirector* d = ref.Get(); d && d->isActiveAndEnabled()) d->Tick(dt);
    running_.clear();
}

}  // namespace spn
