#pragma once
#include "engine/core/ComponentTicker.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class Tween;

// Advances every tween that is on. Each tween counts game time, or real time when it ignores
// the time scale.
class TweenSystem final : public WorldSystem, public ComponentTicker<Tween> {
public:
    TweenSystem() : WorldSystem({FrameStep::Tweens}) {}
    void Run(World& world, FrameStep step) override;
};

}  // namespace spn
