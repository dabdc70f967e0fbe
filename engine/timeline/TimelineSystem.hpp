#pragma once
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class PlayableDirector;

// Advances every timeline player that is on, after the components' Update and before the
// animators, so a clip a timeline starts is posed in the same frame.
class TimelineSystem final : public WorldSystem {
public:
    static constexpr int kOrder = 50;

    FramePhase Phase() const override { return FramePhase::PostUpdate; }
    int Order() const override { return kOrder; }
    void Run(World& world) override;

    void Add(PlayableDirector& director);
    void Remove(PlayableDirector& director);

private:
    std::vector<PlayableDirector*> directors_;  // each removes itself when it turns off
    std::vector<Ref<PlayableDirector>> running_;
};

}  // namespace spn
