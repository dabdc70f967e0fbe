/*
 * Offers two ways to start a cutscene. Play hands an entry of the shared list to the
 * TimelineManager, which then owns the playback and its skip button. PlayThisTimeline bypasses the
 * manager, remembers the player it was given, and points its own skip button at SkipCutscene,
 * which acts on that remembered player.
 */
#include "game/core/TimelineController.hpp"

#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/TimelineManager.hpp"

namespace spn::game {

namespace {
// A controller's own skip leaves a little more of its timeline to play than the manager's.
constexpr double kSkipLeft = 0.2;
}  // namespace

void TimelineController::Play() {
    if (TimelineManager* manager = TimelineManager::Instance(world())) {
        manager->PlayFromTimelines(Cutscene);
        return;
    }
    Log("TimelineController on \"" + gameObject().name + "\": there is no TimelineManager in the scene");
}

// A missing player or timeline is logged and leaves the current playback and button wiring
// untouched.
void TimelineController::PlayThisTimeline(PlayableDirector* playable) {
    if (!playable || !OverideThisTimeline) {
        Log("TimelineController on \"" + gameObject().name +
            "\": " + (playable ? "no timeline to play" : "no timeline player to play on"));
        return;
    }
    playable->Play(OverideThisTimeline);
    // Stored before the button check, so SkipCutscene also works when called without a button.
    playableDirector = playable;
    if (!SkipButton) {
        Log("NoSkipButtton");
        return;
    }
    // Clearing first keeps one skip action per button, however often a timeline is played.
    SkipButton->onClick.RemoveAllListeners();
    // The weak reference lets a click do nothing once this component is gone.
    SkipButton->onClick.AddListener([self = Ref<TimelineController>(this)] {
        if (self) self->SkipCutscene();
    });
}

void TimelineController::SkipCutscene() {
    // Nothing plays: a jump now would only make the next Play start near the end.
    if (!playableDirector || playableDirector->state() == PlayState::Stopped) return;
    // A 10 s timeline jumps to 9.8 s and plays out its end from there.
    playableDirector->SetTime(playableDirector->duration() - kSkipLeft);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::TimelineController, [](spn::TypeBuilder<spn::game::TimelineController>& t) {
    using spn::game::TimelineController;
    t.Field("Cutscene", &TimelineController::Cutscene);
    t.Field("OverideThisTimeline", &TimelineController::OverideThisTimeline);
    t.Field("SkipButton", &TimelineController::SkipButton);
    t.Field("playableDirector", &TimelineController::playableDirector);
    t.Operation("Play", &TimelineController::Play);
    t.Operation("PlayThisTimeline", &TimelineController::PlayThisTimeline);
    t.Operation("SkipCutscene", &TimelineController::SkipCutscene);
})
