#pragma once
#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn::game {

// On an object a cutscene's timeline keeps active while it runs: turning on marks the
// cutscene's start (rig to the timeline, HUD into focus, skip button as asked), turning off
// its end (all given back).
class TimelineEvents final : public Component {
public:
    bool SkipAble = false;
    SceneEvent OnTimelineStart;
    SceneEvent OnTimelineEnd;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace spn::game
