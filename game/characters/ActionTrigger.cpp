/*
 * Starts and ends one action on a character, and holds the character on a spot for the first
 * moments. SetAction resets the hold, hands the action to the character, then switches the IK on
 * and joins the per-frame list if there is a spot. TickUpdate re-applies the spot until the time
 * is up and then leaves the list by itself.
 */
#include "game/characters/ActionTrigger.hpp"

#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "game/characters/HumanoidBehavior.hpp"
#include "game/characters/StateIK.hpp"
#include "game/core/GameManager.hpp"

namespace spn::game {

void ActionTrigger::SetAction() {
    HumanoidBehavior* character = Behavior.Get();
    if (!character) return;
    PositionSet = false;
    timer = 0.0f;
    // The character first ends its previous trigger, which switches that trigger's IK off. When
    // the previous trigger is this one, or shares its IK set, switching the IK on before this call
    // would be undone.
    character->SetAction(ActionToPerform, this);
    if (Ik) Ik->SetIk(true);
    if (TeleportPosition) AddUpdate();
    OnActionStart.Invoke();
}

// The character passes true when another action replaces this one; false also clears the animator
// flag.
void ActionTrigger::StopAction(bool OnlyEvents) {
    if (!OnlyEvents && Behavior) Behavior->StopAction();
    if (Ik) Ik->SetIk(false);
    OnActionEnd.Invoke();
}

void ActionTrigger::AddUpdate() {
    // Started again while it holds: the hold starts over, on the one registration it has.
    if (holding_) return;
    holding_ = true;
    GameManager::AddTick(this);
}

void ActionTrigger::RemoveUpdate() {
    if (!holding_) return;
    holding_ = false;
    GameManager::RemoveTick(this);
}

void ActionTrigger::TickUpdate() {
    if (!PositionSet) {
        // The timer below runs even if the character or the spot has gone, so the hold still comes
        // to an end.
        if (Behavior && TeleportPosition)
            Behavior->transform().SetPositionAndRotation(TeleportPosition->Position(), TeleportPosition->Rotation());
        timer += world().time.deltaTime;
        // Tested after placing, so a positionSetTimer of 0 still puts the character on the spot
        // once.
        if (timer >= positionSetTimer) PositionSet = true;
    }
    if (PositionSet) RemoveUpdate();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::ActionTrigger, [](spn::TypeBuilder<spn::game::ActionTrigger>& t) {
    using spn::game::ActionTrigger;
    t.Field("ActionToPerform", &ActionTrigger::ActionToPerform);
    t.Field("Behavior", &ActionTrigger::Behavior);
    t.Field("TeleportPosition", &ActionTrigger::TeleportPosition);
    t.Field("PositionSet", &ActionTrigger::PositionSet);
    t.Field("Ik", &ActionTrigger::Ik);
    t.Field("OnActionStart", &ActionTrigger::OnActionStart);
    t.Field("OnActionEnd", &ActionTrigger::OnActionEnd);
    t.Field("positionSetTimer", &ActionTrigger::positionSetTimer);
    t.Field("timer", &ActionTrigger::timer);
    t.Operation("SetAction", &ActionTrigger::SetAction);
    t.Operation("StopAction", &ActionTrigger::StopAction);
})
