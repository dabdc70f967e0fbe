/*
 * Keeps track of a character's current action and passes it to the animator. Actions arrive from
 * an ActionTrigger, which calls SetAction with itself as the trigger; the character ends the
 * trigger it had before and remembers the new one. The default action takes this same path at the
 * start. LookAt stands apart from the actions and only turns the character.
 */
#include "game/characters/HumanoidBehavior.hpp"

#include <glm/glm.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"
#include "game/characters/ActionTrigger.hpp"

namespace spn::game {

void HumanoidBehavior::Start() {
    // Must come before the default action, because SetAction skips the animator parameters while
    // there is no animator.
    m_Animator = gameObject().GetComponent<Animator>();
    SetDefaultState();
}

void HumanoidBehavior::SetDefaultState() {
    if (DefaultAction) DefaultAction->SetAction();
}

void HumanoidBehavior::SetAction(Actions action, ActionTrigger* trigger) {
    // Has to run before CurrentTrigger is overwritten. Passing true keeps the trigger from calling
    // back into StopAction here, which would clear the flag.
    if (ActionTrigger* previous = CurrentTrigger.Get()) previous->StopAction(true);
    CurrentTrigger = trigger;
    ActionPerforming = action;
    if (Animator* animator = m_Animator.Get()) {
        animator->SetInteger("ActionID", static_cast<int>(action));
        animator->SetBool("Action", true);
    }
}

// Clears only the flag; CurrentTrigger and ActionPerforming keep the last action.
void HumanoidBehavior::StopAction() {
    if (Animator* animator = m_Animator.Get()) animator->SetBool("Action", false);
}

void HumanoidBehavior::LookAt(Transform* t, float timer) {
    if (!t) return;
    const glm::vec3 toTarget = t->Position() - transform().Position();
    // A target at the character's own position gives no direction to look in.
    if (glm::dot(toTarget, toTarget) <= 0.0f) return;
    glm::quat turn = math::LookRotation(toTarget);
    // With x and z gone, only the turn about the vertical axis is left, so a target higher or
    // lower does not tip the character.
    turn.x = 0.0f;
    turn.z = 0.0f;
    // Dropping the tilt leaves a shorter quaternion; unnormalised, it would scale the character.
    const float length = glm::length(turn);
    if (length <= 1e-6f) return;  // straight above or below: no heading to turn to
    turn /= length;
    // With timer 5 and a 0.02 s frame this covers a tenth of the remaining turn, so a full turn
    // needs repeated calls.
    transform().SetRotation(math::Slerp(transform().Rotation(), turn, world().time.deltaTime * timer));
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::HumanoidBehavior, [](spn::TypeBuilder<spn::game::HumanoidBehavior>& t) {
    using spn::game::HumanoidBehavior;
    t.Field("CharacterName", &HumanoidBehavior::CharacterName);
    t.Field("DefaultAction", &HumanoidBehavior::DefaultAction);
    t.Field("ActionPerforming", &HumanoidBehavior::ActionPerforming);
    t.Field("CurrentTrigger", &HumanoidBehavior::CurrentTrigger);
    t.Field("m_Animator", &HumanoidBehavior::m_Animator);
    t.Operation("SetDefaultState", &HumanoidBehavior::SetDefaultState);
    t.Operation("StopAction", &HumanoidBehavior::StopAction);
})
