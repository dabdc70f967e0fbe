#pragma once
#include <string>

#include "engine/animation/StateBehaviour.hpp"

namespace spn::game {

// On an animator state: sets the animator's bool BoolString as the state is entered, on each
// update while in it, and as it is left (for an action that must keep the feet planted).
class m_AnimatorSetBool final : public StateBehaviour {
public:
    std::string BoolString = "StickToGround";
    bool BoolEnterValue = false;
    bool BoolUpdate = false;
    bool BoolExitValue = false;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace spn::game
