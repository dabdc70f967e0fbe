/*
 * Switches the conversation's camera object off at the start and, on TriggerDialogue, passes the
 * stored conversation to the scene's DialogueManager, which works on its own copy. With no manager
 * in the scene the call does nothing.
 */
#include "game/tasks/DialogueTrigger.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "game/tasks/DialogueManager.hpp"
#include "packages/vcam/VirtualCamera.hpp"

namespace spn::game {

void DialogueTrigger::Start() {
    if (dialogues.Focus) dialogues.Focus->gameObject().SetActive(false);
}

void DialogueTrigger::TriggerDialogue() {
    if (DialogueManager* runner = DialogueManager::Instance(world())) runner->StartDialogue(dialogues);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::DialogueTrigger, [](spn::TypeBuilder<spn::game::DialogueTrigger>& t) {
    t.Field("dialogues", &spn::game::DialogueTrigger::dialogues);
    // Focus is the one value demanded, because StartDialogue refuses a conversation without it.
    t.Needs([](const spn::GivenValues& given) {
        const spn::Json* dialogues = given.Find("dialogues");
        const bool hasFocus = dialogues && spn::IsGiven(*dialogues, "Focus");
        return hasFocus ? std::string() : std::string("the conversation's focus camera (dialogues.Focus)");
    });
    t.Operation("TriggerDialogue", &spn::game::DialogueTrigger::TriggerDialogue);
})
