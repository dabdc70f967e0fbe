/*
 * Describes the two conversation records field by field for the reflection layer. Dialogues holds
 * a vector of Dialogue, so the line record needs a description of its own.
 */
#include "game/tasks/Dialogues.hpp"

#include "engine/reflect/Registry.hpp"
#include "game/characters/ActionTrigger.hpp"
#include "game/characters/HumanoidBehavior.hpp"
#include "packages/vcam/VirtualCamera.hpp"

namespace spn::game {

void Dialogue::Describe(RecordBuilder<Dialogue>& r) {
    r.Field("sentences", &Dialogue::sentences);
    r.Field("Actions", &Dialogue::Actions);
    r.Field("TriggerEvents", &Dialogue::TriggerEvents);
}

void Dialogues::Describe(RecordBuilder<Dialogues>& r) {
    r.Field("Human", &Dialogues::Human);
    r.Field("AtEndDefaultState", &Dialogues::AtEndDefaultState);
    r.Field("dialogue", &Dialogues::dialogue);
    r.Field("DialogueEndEvent", &Dialogues::DialogueEndEvent);
    // The check registered with DialogueTrigger looks this value up by the same string, so the two
    // have to change together.
    r.Field("Focus", &Dialogues::Focus);
    r.Field("FiledOfview", &Dialogues::FiledOfview);
    r.Field("BlendModeStart", &Dialogues::BlendModeStart);
    r.Field("BlendModeEnd", &Dialogues::BlendModeEnd);
}

}  // namespace spn::game
