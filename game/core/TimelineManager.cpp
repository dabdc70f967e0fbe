/*
 * Starts cutscenes by index on one shared timeline player and points the skip button at whichever
 * was started last. Starting one only plays it and wires the button; showing the button and
 * switching the rig and HUD come separately, through SkipButtonHandler and isTimeLine. Init finds
 * the rig's handler through the GameManager, so the GameManager needs its Player before Init runs.
 */
#include "game/core/TimelineManager.hpp"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/TimelineHandler.hpp"
#include "game/core/UIManager.hpp"

namespace spn::game {

namespace {
// The skip leaves this much of the cutscene to play, so it ends as if it had run through.
constexpr double kSkipLeft = 0.1;
}  // namespace

void TimelineManager::Init() {
    GameManager* gm = GameManager::Instance(world());
    Player = gm && gm->Player ? gm->Player->gameObject().GetComponent<TimelineHandler>() : nullptr;
    if (!Player) Log("TimelineManager: the player rig has no TimelineHandler; cutscenes leave the rig alone");
    // The button stays hidden until a cutscene asks for it.
    SkipButtonHandler(false);
}

void TimelineManager::SkipButtonHandler(bool skiable) {
    if (SkipButton) SkipButton->gameObject().SetActive(skiable);
}

// Rig and HUD are switched independently, so a missing handler does not keep the HUD from changing
// focus.
void TimelineManager::isTimeLine(bool status) {
    if (Player) Player->IsTimeLine(status);
    if (UIManager* ui = UIManager::Instance(world())) ui->Focus(status);
}

// The enum value is used directly as the list index, so the order of Custscens must match the
// enumerators.
void TimelineManager::PlayFromTimelines(Cutscene CurrentCutscene) {
    PlayFromTimelines(static_cast<int>(CurrentCutscene));
}

void TimelineManager::PlayFromTimelines(int index) {
    // Both checks protect the clamp below: an empty list would make size() - 1 wrap around, and a
    // negative index would turn into a huge one and pick the last cutscene. With five entries,
    // index 7 plays entry 4.
    if (Custscens.empty() || index < 0) {
        Log("TimelineManager: no cutscene " + std::to_string(index) + " among " + std::to_string(Custscens.size()));
        return;
    }
    if (!playableDirector) {
        Log("TimelineManager: no timeline player to play cutscene " + std::to_string(index) + " on");
        return;
    }
    // An index past the end plays the last cutscene.
    const size_t i = std::min(static_cast<size_t>(index), Custscens.size() - 1);
    if (!Custscens[i]) {
        Log("TimelineManager: cutscene " + std::to_string(i) + " has no timeline");
        return;
    }
    playableDirector->Play(Custscens[i]);
    if (!SkipButton) return;
    // Without this, each cutscene played would add another skip action to the same button.
    SkipButton->onClick.RemoveAllListeners();
    SkipButton->onClick.AddListener([self = Ref<TimelineManager>(this)] {
        if (self) self->SkipCutscene();
    });
}

void TimelineManager::SkipCutscene() {
    // Nothing plays: a jump now would only make the next Play start near the end.
    if (!playableDirector || playableDirector->state() == PlayState::Stopped) return;
    // A 20 s cutscene jumps to 19.9 s.
    playableDirector->SetTime(playableDirector->duration() - kSkipLeft);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::TimelineManager, [](spn::TypeBuilder<spn::game::TimelineManager>& t) {
    using spn::game::TimelineManager;
    TimelineManager::RegisterContract(t);
    t.Field("SkipButton", &TimelineManager::SkipButton);
    t.Field("playableDirector", &TimelineManager::playableDirector);
    t.Field("Custscens", &TimelineManager::Custscens);
    t.Field("Player", &TimelineManager::Player);
    t.Operation("SkipButtonHandler", &TimelineManager::SkipButtonHandler);
    t.Operation("isTimeLine", &TimelineManager::isTimeLine);
    // The lambda picks the int overload, since the bare method name would be ambiguous.
    t.Operation("PlayFromTimelines", [](TimelineManager& m, int index) { m.PlayFromTimelines(index); });
    t.Operation("SkipCutscene", &TimelineManager::SkipCutscene);
})
