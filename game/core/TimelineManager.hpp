#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/core/Cutscene.hpp"
#include "game/core/FrameworkComponent.hpp"

namespace spn {
class Button;
class PlayableDirector;
class TimelineAsset;
}  // namespace spn

namespace spn::game {

class TimelineHandler;

// Plays the gameplay scene's cutscenes on its timeline player and wires the skip button to
// the one playing. The cutscenes themselves switch the player rig and the HUD focus through
// isTimeLine, from their TimelineEvents objects. Reached through the stored instance only, never
// by searching the scene.
class TimelineManager final : public FrameworkComponent<TimelineManager, InstanceLookup::StoredOnly> {
public:
    Ref<Button> SkipButton;
    Ref<PlayableDirector> playableDirector;
    std::vector<std::shared_ptr<TimelineAsset>> Custscens;
    Ref<TimelineHandler> Player;

    void Init();
    void SkipButtonHandler(bool skiable);
    void isTimeLine(bool status);
    void PlayFromTimelines(Cutscene CurrentCutscene);
    void PlayFromTimelines(int index);
    void SkipCutscene();
};

}  // namespace spn::game
