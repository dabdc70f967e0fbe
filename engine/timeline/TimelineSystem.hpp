#pragma once
#include "engine/core/ComponentTicker.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class PlayableDirector;

// Advances every timeline player that is on.
class TimelineSystem final : public WorldSystem, public ComponentTicker<PlayableDirector> {
public:
    TimelineSystem() : WorldSystem({FrameStep::Timelines}) {}
    void Run(World& world, FrameStep step) override;
};

}  // namespace spn
