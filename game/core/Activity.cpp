/*
 * Runs a level from its start to its result. Each enable goes through Init and then a delay
 * routine that fires OnInit; the end comes from outside, through ActivityComplete or
 * ActivityFailed, which tell the UI first and then the scene's listeners.
 */
#include "game/core/Activity.hpp"

#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/UIManager.hpp"

namespace spn::game {

void Activity::Awake() { gameObject().SetActive(false); }

void Activity::OnEnable() {
    Init();
    StartRoutine(StartDelay());
}

void Activity::Init() {
    // Looked up before any result can be reported; without a UI manager the results still reach
    // the scene events.
    UI = UIManager::Instance(world());
    if (PlayerInitPosition)
        if (GameManager* gm = GameManager::Instance(world())) gm->SetPlayerPosition(PlayerInitPosition.Get());
}

Routine Activity::StartDelay() {
    co_await WaitForSeconds(OnInitDelayTimer);
    OnInit.Invoke();
}

// Starts a further delay of its own, so OnInit fires once more for each call.
void Activity::OnActivityInit() { StartRoutine(StartDelay()); }

Routine Activity::CompleteAfter(float delay) {
    co_await WaitForSeconds(delay);
    ActivityComplete();
}

void Activity::ActivityComplete(float delay) { StartRoutine(CompleteAfter(delay)); }

void Activity::ActivityComplete() {
    if (UI) UI->MissionComplete(Cash);
    OnComplete.Invoke();
}

void Activity::ActivityFailed() {
    if (UI) UI->MissionFailed();
    OnFailed.Invoke();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Activity, [](spn::TypeBuilder<spn::game::Activity>& t) {
    using spn::game::Activity;
    t.Field("PlayerInitPosition", &Activity::PlayerInitPosition);
    t.Needs("PlayerInitPosition", "the point where the player starts the level");
    t.Field("Cash", &Activity::Cash);
    t.Field("OnInitDelayTimer", &Activity::OnInitDelayTimer);
    t.Field("OnInit", &Activity::OnInit);
    t.Field("OnComplete", &Activity::OnComplete);
    t.Field("OnFailed", &Activity::OnFailed);
    t.Operation("Init", &Activity::Init);
    t.Operation("OnActivityInit", &Activity::OnActivityInit);
    // Two operations share this name, so lambdas pick the overload by its arguments.
    t.Operation("ActivityComplete", [](Activity& a) { a.ActivityComplete(); });
    t.Operation("ActivityComplete", [](Activity& a, float delay) { a.ActivityComplete(delay); });
    t.Operation("ActivityFailed", &Activity::ActivityFailed);
})
