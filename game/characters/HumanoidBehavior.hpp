#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/characters/Actions.hpp"

namespace spn {
class Animator;
}

namespace spn::game {

class ActionTrigger;

// A non-player character (a customer, a colleague): its display name, and the action it is
// performing, which it plays through two animator parameters, int "ActionID" and bool
// "Action". Its actions are ActionTriggers placed in the scene; it starts with its default one.
class HumanoidBehavior : public Component {
public:
    std::string CharacterName;
    Ref<ActionTrigger> DefaultAction;
    Actions ActionPerforming = Actions::None;
    Ref<ActionTrigger> CurrentTrigger;
    Ref<Animator> m_Animator;

    bool WantsUpdates() const override { return false; }
    void Start() override;

    void SetDefaultState();
    // The previous action ends (its IK off, its end event) without clearing "Action", so the
    // animator goes straight from one action to the next.
    virtual void SetAction(Actions action, ActionTrigger* trigger);
    void StopAction();
    // One step of turning about the vertical axis towards t, by frame time x timer.
    void LookAt(Transform* t, float timer);
};

}  // namespace spn::game
