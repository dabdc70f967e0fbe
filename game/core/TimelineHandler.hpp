#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Animator;
class AnimatorController;
class Grounder;
}  // namespace spn

namespace spn::game {

// On the player rig: while a cutscene animates the rig it takes the rig's animation
// controller and foot placement away, so the timeline alone moves it, and gives them back
// afterwards.
class TimelineHandler final : public Component {
public:
    std::shared_ptr<spn::AnimatorController> AnimatorController;
    Ref<Animator> m_Animator;
    Ref<Grounder> grounder;

    bool WantsUpdates() const override { return false; }
    void Awake() override { Init(); }

    void Init();
    void IsTimeLine(bool timeline);
};

}  // namespace spn::game
