/*
 * Runs one conversation at a time: StartDialogue copies it into the members, Dialoging switches
 * camera, HUD and box together, and each DisplayNextSentence takes a line off the front of
 * AllDialogues and types it in a routine. A call that finds the queue empty goes on to
 * EndDialogue, which switches everything back and then fires the end event. Both calls return at
 * once while isDialoging is false.
 */
#include "game/tasks/DialogueManager.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "engine/ui/Text.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/characters/ActionTrigger.hpp"
#include "game/characters/HumanoidBehavior.hpp"
#include "game/core/UIManager.hpp"
#include "packages/vcam/CameraBrain.hpp"
#include "packages/vcam/VirtualCamera.hpp"

namespace spn::game {

namespace {

constexpr int kRaisedPriority = 20;  // above a focus shot's 11 and the main rig

// Bytes in the UTF-8 character that starts at `at`; a stray byte counts as one character.
size_t CharacterLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte tells the length: 0xC3 gives 2 and 0xE2 gives 3, while a continuation byte
    // such as 0xA9 falls through to 1.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Only continuation bytes really present are counted, so a three-byte character cut off after
    // two bytes yields 2. The result is at least 1, which keeps the typing loop moving forward.
    size_t n = 1;
    while (n < length && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

void DialogueManager::Init() {
    AllDialogues.clear();
    UI = UIManager::Instance(world());
}

void DialogueManager::StartDialogue(const Dialogues& dialogues) {
    // Refused before any member changes, so a conversation already running carries on untouched.
    if (!dialogues.Focus) {
        Log("There is No Focus For Dialogue");
        return;
    }
    BlendModeStart = dialogues.BlendModeStart;
    BlendModeEnd = dialogues.BlendModeEnd;
    m_Character = dialogues.Human;
    currentDialogue = dialogues;
    // Focus and filedOfView have to be in place before Dialoging(true), which reads both.
    Focus = dialogues.Focus;
    filedOfView = dialogues.FiledOfview;
    defaultState = dialogues.AtEndDefaultState;
    Dialoging(true);
    if (nameText) nameText->text = m_Character ? m_Character->CharacterName : std::string();
    // The queue is a copy, so the caller's conversation keeps its lines and can be started again.
    AllDialogues.assign(dialogues.dialogue.begin(), dialogues.dialogue.end());
    // Raised above, but the brain takes the switch at its next update, with this blend.
    SetBrainBlend(BlendModeStart);
    // A conversation without lines ends right here, end event included.
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    // Between conversations a stray tap on the closing box's button must not end one again.
    if (!isDialoging) return;
    if (AllDialogues.empty()) {
        // Done before the end event, so whatever its handlers make the character do comes last.
        if (defaultState && m_Character) m_Character->SetDefaultState();
        EndDialogue();
        return;
    }
    // A line still being typed is dropped; otherwise two routines would append to the same label.
    StopAllRoutines();
    // The line leaves the queue before its action and events run, so a handler that asks for the
    // next sentence gets the following one, not this one again.
    const Dialogue line = std::move(AllDialogues.front());
    AllDialogues.pop_front();
    StartRoutine(TypeSentence(line.sentences));
    if (line.Actions) line.Actions->SetAction();
    line.TriggerEvents.Invoke();
}

void DialogueManager::EndDialogue() {
    if (!isDialoging) return;
    SetBrainBlend(BlendModeEnd);
    Dialoging(false);
    // Fired after the switch back, which therefore cannot undo what the handlers do to the camera
    // or HUD.
    currentDialogue.DialogueEndEvent.Invoke();
}

void DialogueManager::Dialoging(bool IsDialoging) {
    VirtualCamera* focus = Focus.Get();
    if (!focus) return;  // no conversation was ever started: leave the view and the HUD alone
    isDialoging = IsDialoging;
    focus->m_Lens.FieldOfView = filedOfView;
    focus->gameObject().SetActive(IsDialoging);
    focus->Priority = IsDialoging ? kRaisedPriority : 0;
    if (UI) UI->Focus(IsDialoging);
    if (DialogueBoxAnimator) DialogueBoxAnimator->SetBool("IsOpen", IsDialoging);
}

// The sentence is taken by value because the routine outlives the call, and with it the local line
// it came from.
Routine DialogueManager::TypeSentence(std::string sentence) {
    if (dialogueText) dialogueText->text.clear();
    for (size_t at = 0; at < sentence.size();) {
        const size_t n = CharacterLength(sentence, at);
        // The label is fetched again for each character, since it may have gone while the routine
        // waited.
        if (Text* label = dialogueText.Get()) label->text.append(sentence, at, n);
        at += n;
        // One character a frame means a 60-character line takes about a second at 60 frames per
        // second.
        co_await NextFrame();
    }
}

void DialogueManager::SetBrainBlend(const CameraBlendDefinition& blend) {
    // Without a camera manager or a brain the blend is left as it is and the conversation goes on.
    CameraManager* cameras = CameraManager::Instance(world());
    if (cameras && cameras->CameraBrain) cameras->CameraBrain->m_DefaultBlend = blend;
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::DialogueManager, [](spn::TypeBuilder<spn::game::DialogueManager>& t) {
    using spn::game::DialogueManager;
    DialogueManager::RegisterContract(t);
    t.Field("nameText", &DialogueManager::nameText);
    t.Field("dialogueText", &DialogueManager::dialogueText);
    t.Field("DialogueBoxAnimator", &DialogueManager::DialogueBoxAnimator);
    t.Field("isDialoging", &DialogueManager::isDialoging);
    t.Field("Focus", &DialogueManager::Focus);
    t.Field("UI", &DialogueManager::UI);
    t.Field("filedOfView", &DialogueManager::filedOfView);
    t.Field("defaultState", &DialogueManager::defaultState);
    t.Field("m_Character", &DialogueManager::m_Character);
    t.Field("currentDialogue", &DialogueManager::currentDialogue);
    t.Field("BlendModeStart", &DialogueManager::BlendModeStart);
    t.Field("BlendModeEnd", &DialogueManager::BlendModeEnd);
    t.Operation("DisplayNextSentence", &DialogueManager::DisplayNextSentence);
    t.Operation("EndDialogue", &DialogueManager::EndDialogue);
    t.Operation("Dialoging", &DialogueManager::Dialoging);
})
