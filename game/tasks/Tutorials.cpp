/*
 * Shows a hint object from a delayed routine and hides it on request, cancelling whatever wait is
 * pending.
 */
#include "game/tasks/Tutorials.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"

namespace spn::game {

void Tutorials::AppearTutorial() { StartRoutine(ShowAfterDelay()); }

Routine Tutorials::ShowAfterDelay() {
    co_await WaitForSeconds(time);
    // Checked after the wait, since the reference may have become empty meanwhile.
    if (tutorialObj) tutorialObj->SetActive(true);
}

void Tutorials::DisappearTutorial() {
    if (tutorialObj) tutorialObj->SetActive(false);
    // Without this, a wait still running would show the hint again after it was hidden.
    StopAllRoutines();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Tutorials, [](spn::TypeBuilder<spn::game::Tutorials>& t) {
    using spn::game::Tutorials;
    t.Field("eventDownTask", &Tutorials::eventDownTask);
    t.Field("eventUpTask", &Tutorials::eventUpTask);
    t.Field("time", &Tutorials::time);
    t.Field("tutorialObj", &Tutorials::tutorialObj);
    t.Operation("AppearTutorial", &Tutorials::AppearTutorial);
    t.Operation("DisappearTutorial", &Tutorials::DisappearTutorial);
})
