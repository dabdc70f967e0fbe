#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorMoveHandler.hpp"
#include "engine/animation/StateBehaviour.hpp"
#include "engine/core/Component.hpp"

namespace spn::animation_test {

// Lines the probes below write, in call order.
std::vector<std::string>& Journal();

// A state behaviour that writes "<label> enter|update|exit".
class StateJournal : public StateBehaviour {
public:
    std::string label;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { Journal().push_back(label + " enter"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { Journal().push_back(label + " update"); }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { Journal().push_back(label + " exit"); }
};

// Receives clip events and timeline signals by operation name.
class CallProbe : public Component {
public:
    int footsteps = 0;
    int footstepSum = 0;
    std::vector<std::string> signals;
    void Footstep(int foot) {
        ++footsteps;
        footstepSum += foot;
    }
    void Signal(const std::string& text) { signals.push_back(text); }
};

// Takes the animator's root motion instead of letting it move the object.
class RootMotionTaker : public Component, public AnimatorMoveHandler {
public:
    glm::vec3 taken{0.0f};
    int calls = 0;
    void OnAnimatorMove(Animator& animator) override {
        taken += animator.deltaPosition();
        ++calls;
    }
};

}  // namespace spn::animation_test
