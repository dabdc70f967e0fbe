#pragma once
#include <deque>
#include <string>

#include "engine/core/Ref.hpp"
#include "game/core/FrameworkComponent.hpp"
#include "game/tasks/Dialogues.hpp"

namespace spn {
class Animator;
class Routine;
class Text;
}  // namespace spn

namespace spn::game {

class UIManager;

// The scene's conversation runner: opens the dialogue box, raises the conversation's own
// camera, takes the HUD and control away, types each line out a character a frame and starts
// the speaker's action for it, and hands the level on through the conversation's end event.
// A conversation moves on only when DisplayNextSentence is called (the box's next button).
class DialogueManager final : public FrameworkComponent<DialogueManager> {
public:
    Ref<Text> nameText;
    Ref<Text> dialogueText;
    Ref<Animator> DialogueBoxAnimator;  // bool "IsOpen" opens and closes the box
    std::deque<Dialogue> AllDialogues;  // lines not yet shown
    bool isDialoging = false;
    Ref<VirtualCamera> Focus;
    Ref<UIManager> UI;
    float filedOfView = 0.0f;
    bool defaultState = false;
    Ref<HumanoidBehavior> m_Character;
    Dialogues currentDialogue;
    CameraBlendDefinition BlendModeStart = CameraBlendDefinition::EaseInOut(2.0f);
    CameraBlendDefinition BlendModeEnd = CameraBlendDefinition::EaseInOut(2.0f);

    void Init();
    void StartDialogue(const Dialogues& dialogues);
    // The next line, or the end of the conversation when none is left.
    void DisplayNextSentence();
    void EndDialogue();
    // Raises or lowers the conversation's camera, HUD focus and box together.
    void Dialoging(bool IsDialoging);
    // Types one line, a character (not a byte) each frame; the first shows at once.
    Routine TypeSentence(std::string sentence);

private:
    void SetBrainBlend(const CameraBlendDefinition& blend);
};

}  // namespace spn::game
