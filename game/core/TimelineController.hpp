#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/Cutscene.hpp"

namespace spn {
class Button;
class PlayableDirector;
class TimelineAsset;
}  // namespace spn

namespace spn::game {

// One per cutscene object: starts its cutscene from the manager's list, or plays a timeline of
// its own on a given timeline player with its own skip button.
class TimelineController final : public Component {
public:
    game::Cutscene Cutscene = game::Cutscene::Level1_Start_Man_Dialogue;
    std::shared_ptr<TimelineAsset> OverideThisTimeline;
    Ref<Button> SkipButton;
    Ref<PlayableDirector> playableDirector;

    bool WantsUpdates() const override { return false; }

    void Play();
    void PlayThisTimeline(PlayableDirector* playable);
    void SkipCutscene();
};

}  // namespace spn::game
