#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "game/characters/Actions.hpp"
#include "game/core/UpdateOptimizer.hpp"

namespace spn::game {

class HumanoidBehavior;
class StateIK;

// One action of one character, placed in the scene: which action, a spot the character is held
// on while the action starts (so its animation begins from exactly there), a hand IK set that
// goes on with it, and events at its start and end. It is on the game manager's per-frame
// list only while it holds its character.
class ActionTrigger final : public Component, public IUpdateOptimizer {
public:
    Actions ActionToPerform = Actions::None;
    Ref<HumanoidBehavior> Behavior;
    Ref<Transform> TeleportPosition;
    bool PositionSet = false;
    Ref<StateIK> Ik;
    SceneEvent OnActionStart;
    SceneEvent OnActionEnd;
    float positionSetTimer = 0.5f;  // seconds
    float timer = 0.0f;             // seconds held so far

    bool WantsUpdates() const override { return false; }

    void SetAction();
    // OnlyEvents: leave the character's animator flag "Action" as it is.
    void StopAction(bool OnlyEvents);

    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

private:
    bool holding_ = false;  // on the per-frame list
};

}  // namespace spn::game
