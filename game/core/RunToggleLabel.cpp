/*
 * Polls the controller's run flag on every update and copies the matching text to the label, doing
 * nothing while either reference is empty.
 */
#include "game/core/RunToggleLabel.hpp"

#include "engine/reflect/Registry.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/ControllerInputManager.hpp"

namespace spn::game {

void RunToggleLabel::Update() {
    if (!controller || !label) return;
    const std::string& shown = controller->m_Run ? runText : walkText;
    // Compares first, so the label is written only when the gait or its text changes.
    if (label->text != shown) label->text = shown;
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::RunToggleLabel, [](spn::TypeBuilder<spn::game::RunToggleLabel>& t) {
    using spn::game::RunToggleLabel;
    t.Field("controller", &RunToggleLabel::controller);
    t.Field("label", &RunToggleLabel::label);
    t.Needs("controller", "the player's input controller whose gait it shows");
    t.Needs("label", "the label it writes");
    t.Field("runText", &RunToggleLabel::runText);
    t.Field("walkText", &RunToggleLabel::walkText);
})
