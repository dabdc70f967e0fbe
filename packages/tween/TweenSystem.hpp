#pragma once
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class Tween;

// Advances every tween that is on, after the frame's Update and after animation, so a tween
// has the last word on what it animates. Each tween counts game time, or real time when it
// ignores the time scale.
class TweenSystem final : public WorldSystem {
public:
    static constexpr int kOrder = 150;

    FramePhase Phase() const override { return FramePhase::PostUpdate; }
    int Order() const override { return kOrder; }
    void Run(World& world) override;

    void Add(Tween& tween);
    void Remove(Tween& tween);
    size_t count() const { return tweens_.size(); }

private:
    std::vector<Tween*> tweens_;  // each removes itself when it turns off
    std::vector<Ref<Tween>> running_;
};

}  // namespace spn
