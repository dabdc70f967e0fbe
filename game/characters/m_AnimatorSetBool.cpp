/*
 * The three callbacks write the same animator bool, so the latest one to run decides its value:
 * the enter value lasts only until an update replaces it.
 */
#include "game/characters/m_AnimatorSetBool.hpp"

#include "engine/animation/Animator.hpp"

namespace spn::game {

void m_AnimatorSetBool::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool(BoolString, BoolEnterValue);
}

void m_AnimatorSetBool::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    // Written again on every update, so a value set elsewhere does not last while the state keeps
    // updating.
    animator.SetBool(BoolString, BoolUpdate);
}

void m_AnimatorSetBool::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool(BoolString, BoolExitValue);
}

}  // namespace spn::game

SPN_REGISTER_STATE_BEHAVIOUR(spn::game::m_AnimatorSetBool, [](spn::TypeBuilder<spn::game::m_AnimatorSetBool>& t) {
    using spn::game::m_AnimatorSetBool;
    t.Field("BoolString", &m_AnimatorSetBool::BoolString);
    t.Field("BoolEnterValue", &m_AnimatorSetBool::BoolEnterValue);
    t.Field("BoolUpdate", &m_AnimatorSetBool::BoolUpdate);
    t.Field("BoolExitValue", &m_AnimatorSetBool::BoolExitValue);
})
