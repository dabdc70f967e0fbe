#include "game/core/TimelineHandler.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/ik/Grounder.hpp"

namespace spn::game {

void TimelineHandler::Init() {
    m_Animator = gameObject().GetComponent<Animator>();
    AnimatorController = m_Animator ? m_Animator->GetController() : nullptr;
    grounder = gameObject().GetComponent<Grounder>();
}

void TimelineHandler::IsTimeLine(bool timeline) {
    if (Animator* animator = m_Animator.Get()) {
        if (timeline) {
            // The rig is dressed as the saved avatar by the game manager, which may wake after
            // this handler or switch avatars later: the controller to give back is the one the
            // rig has when the cutscene takes it (none while another cutscene holds it).
            if (animator->GetController()) AnimatorController = animator->GetController();
            animator->SetController(nullptr);
        } else {
            animator->SetController(AnimatorController);
        }
    }
    // The shown avatar's grounder. A cutscene that swaps the player for its double may still have
    // the avatar hidden when it ends: then the grounder taken away at its start comes back.
    if (Grounder* shown = gameObject().GetComponentInChildren<Grounder>()) grounder = shown;
    if (grounder) grounder->SetEnabled(!timeline);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::TimelineHandler, [](spn::TypeBuilder<spn::game::TimelineHandler>& t) {
    using spn::game::TimelineHandler;
    t.Field("AnimatorController", &TimelineHandler::AnimatorController);
    t.Field("m_Animator", &TimelineHandler::m_Animator);
    t.Field("grounder", &TimelineHandler::grounder);
    t.Operation("Init", &TimelineHandler::Init);
    t.Operation("IsTimeLine", &TimelineHandler::IsTimeLine);
})
