/*
 * Compares the counter's coverage with the percentage the caller passes in, then either writes a
 * warning into the text or clears it and reports the current activity complete. Nothing is
 * remembered between calls, so each passing call reports completion again.
 */
#include "game/tasks/PaintProgress.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/ActivityManager.hpp"
#include "packages/paint/CoverageCounter.hpp"

namespace spn::game {

void PaintProgress::PaintProgres(int progress) {
    if (!cct || !warningMessgae) return;
    // No event system: no UI for the pointer to be over.
    const EventSystem* ui = world().TryGet<EventSystem>();
    if (ui && ui->IsAnyPointerOverGameObject()) return;
    // Strictly less: with progress 80, a coverage of 79 warns and 80 passes.
    if (cct->Percentage() < progress) {
        warningMessgae->text = "You have to paint upto " + std::to_string(progress) + "%";
        return;
    }
    warningMessgae->text = "";
    // Without a manager the warning is still cleared, but no activity completes.
    if (ActivityManager* manager = ActivityManager::Instance(world())) manager->CurrentActivityComplete();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::PaintProgress, [](spn::TypeBuilder<spn::game::PaintProgress>& t) {
    using spn::game::PaintProgress;
    t.Field("warningMessgae", &PaintProgress::warningMessgae);
    t.Field("cct", &PaintProgress::cct);
    t.Operation("PaintProgres", &PaintProgress::PaintProgres);
})
