#pragma once
#include "engine/core/Component.hpp"
#include "game/tasks/Dialogues.hpp"

namespace spn::game {

// Holds one conversation in the scene and hands it to the runner when a scene event calls it.
class DialogueTrigger final : public Component {
public:
    Dialogues dialogues;

    bool WantsUpdates() const override { return false; }
    // The conversation's camera stays down until the conversation raises it.
    void Start() override;

    void TriggerDialogue();
};

}  // namespace spn::game
