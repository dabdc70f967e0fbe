#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/reflect/Record.hpp"
#include "packages/vcam/CameraBlendDefinition.hpp"

namespace spn {
class VirtualCamera;
}

namespace spn::game {

class ActionTrigger;
class HumanoidBehavior;

// One line of a conversation: its text, the speaker's action that starts with it, and what
// else the scene does as it starts.
struct Dialogue {
    std::string sentences;  // the text of the one line
    Ref<ActionTrigger> Actions;
    SceneEvent TriggerEvents;

    static void Describe(RecordBuilder<Dialogue>& r);
};

// One conversation, spoken by one character: its lines, its camera and blends, and what the
// level does when it ends.
struct Dialogues {
    Ref<HumanoidBehavior> Human;
    bool AtEndDefaultState = true;
    std::vector<Dialogue> dialogue;
    SceneEvent DialogueEndEvent;
    Ref<VirtualCamera> Focus;   // required
    float FiledOfview = 22.0f;  // degrees
    CameraBlendDefinition BlendModeStart = CameraBlendDefinition::EaseInOut(2.0f);
    CameraBlendDefinition BlendModeEnd = CameraBlendDefinition::EaseInOut(2.0f);

    static void Describe(RecordBuilder<Dialogues>& r);
};

}  // namespace spn::game
