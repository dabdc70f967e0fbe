/*
 * Plays scripted conversations frame by frame and checks their effect on the text box, the
 * cameras, the HUD, the player's control and the speaker's action. The fixture builds one speaker,
 * one camera and a record of three lines held by the trigger; a test may edit that record, starts
 * it with TriggerDialogue and moves on with DisplayNextSentence. Lines are typed as the world
 * steps, so the number of frames between two calls decides how much of a line is visible.
 */
#include "game/tasks/DialogueManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "game/tasks/DialogueTrigger.hpp"
#include "packages/vcam/VirtualCamera.hpp"
#include "tests/game/characters/CharacterKit.hpp"

namespace spn::game::test {
namespace {

// The gameplay framework with the dialogue runner and its box, a customer who stands idle by
// default and pushes the desk bell or types at the counter computer on cue, and a
// conversation of three lines framed by its own camera.
class DialogueManagerTest : public CharacterFixture {
protected:
    DialogueManagerTest() {
        world.Destroy(gm->gameObject());  // the whole framework instead of a lone game manager
        // Each part is handed over as a callable that fills the fixture's pointers, so runner,
        // customer, focus and trigger stay null until Load has run them.
        Load({[&] { MakeGameManager(); }, [&] { MakeCameraManager(); }, [&] { MakeHud(); }, [&] { MakeRunner(); },
              [&] { MakeConversation(); }});
        // A kinematic body is not moved by gravity or collisions, so the frames stepped for the
        // typing do not shift it.
        body->isKinematic = true;
        world.Step(kFrame);
        // Listening starts after the first step, so the counter holds only the ends that a test
        // brings about.
        end.Listen(trigger->dialogues.DialogueEndEvent);
    }

    // The texts are children of the box, while the runner sits on an object of its own and reaches
    // both through the references set here. Its UI reference is left alone on purpose of the first
    // test, which checks that set-up fills it.
    void MakeRunner() {
        GameObject& box = world.CreateObject("DialogueBox");
        boxAnimator = &box.AddComponent<Animator>();
        boxAnimator->controller = assets.Load<AnimatorController>("characters/box.controller.json");
        runner = &world.CreateObject("DialogueManager").AddComponent<DialogueManager>();
        runner->nameText = &world.CreateObject("Name", &box.transform()).AddComponent<Text>();
        runner->dialogueText = &world.CreateObject("Line", &box.transform()).AddComponent<Text>();
        runner->DialogueBoxAnimator = boxAnimator;
    }

    // The idle action is the speaker's default, so Idle1 is expected before a conversation and
    // after one that restores the default. The other two belong to lines, so ActionPerforming
    // tells which line last set an action.
    void MakeConversation() {
        customer = &MakeCharacter("Mrs Okafor");
        idle = &MakeAction(*customer, Actions::Idle1, "idle");
        bell = &MakeAction(*customer, Actions::ButtonPush, "bell");
        typing = &MakeAction(*customer, Actions::Typing, "typing");
        customer->DefaultAction = idle;
        focus = &MakeCamera("Counter Camera");
        trigger = &world.CreateObject("Conversation").AddComponent<DialogueTrigger>();
        // Taken by reference, so the assignments below fill the trigger's own record and not a
        // copy.
        Dialogues& d = trigger->dialogues;
        d.Human = customer;
        d.Focus = focus;
        // The two blends differ in style and length, so the brain's default blend shows whether
        // the start or the end setting was applied last.
        d.BlendModeStart = CameraBlendDefinition::EaseInOut(1.5f);
        d.BlendModeEnd = CameraBlendDefinition::Linear(0.5f);
        d.dialogue = {Line("Hello!", bell), Line("My car rattles.", typing), Line("Can you fix it?", nullptr)};
        d.dialogue[1].TriggerEvents.AddListener([this] { journal.push_back("second line"); });
    }

    VirtualCamera& MakeCamera(const std::string& name) {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition({0.0f, 1.6f, 2.0f});
        return go.AddComponent<VirtualCamera>();
    }
    static Dialogue Line(const std::string& text, ActionTrigger* action) {
        Dialogue line;
        line.sentences = text;
        line.Actions = action;
        return line;
    }

    const std::string& Typed() const { return runner->dialogueText->text; }
    bool BoxOpen() const { return boxAnimator->GetBool("IsOpen"); }
    // While a line is being typed, each step adds one character, so n is also the number of
    // characters gained until the line is complete.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    DialogueManager* runner = nullptr;
    Animator* boxAnimator = nullptr;
    HumanoidBehavior* customer = nullptr;
    ActionTrigger* idle = nullptr;
    ActionTrigger* bell = nullptr;
    ActionTrigger* typing = nullptr;
    VirtualCamera* focus = nullptr;
    DialogueTrigger* trigger = nullptr;
    EventCount end;
};

// MakeCamera leaves the camera's object active, so finding it inactive here shows that set-up
// switched it off.
TEST_F(DialogueManagerTest, TheRunnerIsSetUpFromTheGameManagersInitListAndTheCameraWaitsDown) {
    EXPECT_EQ(runner->UI.Get(), hud);
    EXPECT_FALSE(focus->gameObject().activeSelf());
    EXPECT_FALSE(runner->isDialoging);
    EXPECT_EQ(customer->ActionPerforming, Actions::Idle1);
}

// TriggerDialogue shows the first line itself. Of the three DisplayNextSentence calls that follow,
// two bring in the second and third lines, and the last finds none left and ends the conversation.
TEST_F(DialogueManagerTest, AConversationTypesItsLinesAFrameACharacterAndEndsOnTheFourthNext) {
    trigger->TriggerDialogue();
    EXPECT_TRUE(runner->isDialoging);
    EXPECT_TRUE(BoxOpen());
    EXPECT_EQ(runner->nameText->text, "Mrs Okafor");
    EXPECT_TRUE(focus->gameObject().activeSelf());
    EXPECT_EQ(focus->Priority, 20);
    EXPECT_FLOAT_EQ(focus->m_Lens.FieldOfView, 22.0f);
    EXPECT_TRUE(hud->isFocus);
    EXPECT_FALSE(controller->CanControl);
    EXPECT_EQ(brain->m_DefaultBlend.style, CameraBlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain->m_DefaultBlend.time, 1.5f);
    EXPECT_EQ(customer->ActionPerforming, Actions::ButtonPush);

    // "Hello!": the first character at once, the last 5 frames later.
    EXPECT_EQ(Typed(), "H");
    Frames(1);
    EXPECT_EQ(Typed(), "He");
    Frames(4);
    EXPECT_EQ(Typed(), "Hello!");
    Frames(3);
    EXPECT_EQ(Typed(), "Hello!");
    EXPECT_EQ(brain->ActiveVirtualCamera(), focus);

    runner->DisplayNextSentence();
    EXPECT_EQ(Typed(), "M");
    EXPECT_EQ(customer->ActionPerforming, Actions::Typing);
    // The line's event has fired inside the DisplayNextSentence call, as no frame was stepped
    // since.
    EXPECT_THAT(journal, ::testing::Contains("second line"));
    // Moved on mid-line: the rest of it never shows.
    Frames(2);
    EXPECT_EQ(Typed(), "My ");
    runner->DisplayNextSentence();
    EXPECT_EQ(Typed(), "C");
    // Three frames after "C" give exactly "Can ". Had the typing of the abandoned line gone on as
    // well, its characters would be mixed in here.
    Frames(3);
    EXPECT_EQ(Typed(), "Can ");
    EXPECT_EQ(customer->ActionPerforming, Actions::Typing) << "a line without an action keeps the last one";
    EXPECT_EQ(end.calls, 0);

    runner->DisplayNextSentence();
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(runner->isDialoging);
    EXPECT_FALSE(BoxOpen());
    EXPECT_FALSE(focus->gameObject().activeSelf());
    EXPECT_EQ(focus->Priority, 0);
    EXPECT_FALSE(hud->isFocus);
    EXPECT_TRUE(controller->CanControl);
    // The way back uses the record's end blend, so it has to replace the start blend that was
    // checked above.
    EXPECT_EQ(brain->m_DefaultBlend.style, CameraBlendStyle::Linear);
    EXPECT_EQ(customer->ActionPerforming, Actions::Idle1) << "back to its default";
    Frames(3);
    EXPECT_EQ(brain->ActiveVirtualCamera(), freeLook);

    // A tap on the closing box's next button ends nothing a second time.
    runner->DisplayNextSentence();
    runner->EndDialogue();
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(hud->isFocus);
}

// In UTF-8 this line has 9 characters but 13 bytes: two each for "ü" and "ß", three for the dash.
// Typing by byte would take longer and show broken characters on the way.
TEST_F(DialogueManagerTest, LinesAreTypedByCharacterNotByByte) {
    trigger->dialogues.dialogue = {Line("Grüß – ok", nullptr)};
    trigger->TriggerDialogue();
    std::vector<std::string> shown{Typed()};
    // The first character is there before the loop, so eight frames complete the line and the
    // ninth shows that nothing is added after the end.
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        shown.push_back(Typed());
    }
    EXPECT_THAT(shown, ::testing::ElementsAre("G", "Gr", "Grü", "Grüß", "Grüß ", "Grüß –", "Grüß – ", "Grüß – o",
                                              "Grüß – ok", "Grüß – ok"));
}

// The refusal has to come before any state changes: box, HUD focus, text and speaker are all
// checked to be as they were.
TEST_F(DialogueManagerTest, WithoutItsCameraAConversationIsRefused) {
    trigger->dialogues.Focus = nullptr;
    LogCapture log;
    trigger->TriggerDialogue();
    EXPECT_TRUE(log.Contains("There is No Focus For Dialogue"));
    EXPECT_FALSE(runner->isDialoging);
    EXPECT_FALSE(BoxOpen());
    EXPECT_FALSE(hud->isFocus);
    EXPECT_TRUE(Typed().empty());
    EXPECT_EQ(customer->ActionPerforming, Actions::Idle1);
    runner->DisplayNextSentence();  // and nothing to go on with
    EXPECT_EQ(end.calls, 0);
}

TEST_F(DialogueManagerTest, AConversationWithoutLinesEndsAtOnce) {
    trigger->dialogues.dialogue.clear();
    // Puts the speaker into another action first; otherwise the Idle1 check below would hold even
    // if the end restored nothing.
    bell->SetAction();
    trigger->TriggerDialogue();
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(focus->gameObject().activeSelf());
    EXPECT_EQ(focus->Priority, 0);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(customer->ActionPerforming, Actions::Idle1);
}

TEST_F(DialogueManagerTest, WithoutTheDefaultStateAtTheEndTheSpeakerKeepsItsLastAction) {
    trigger->dialogues.AtEndDefaultState = false;
    trigger->TriggerDialogue();
    // The third line has no action, so Typing from the second line is the last one set and the one
    // that must survive the end.
    for (int i = 0; i < 3; ++i) runner->DisplayNextSentence();
    EXPECT_EQ(end.calls, 1);
    EXPECT_EQ(customer->ActionPerforming, Actions::Typing);
}

TEST_F(DialogueManagerTest, ASecondConversationReplacesTheFirstWhichNeverEnds) {
    VirtualCamera& bonnet = MakeCamera("Bonnet Camera");
    // This camera is made after set-up, so it is switched off by hand to start out lowered like
    // the fixture's own.
    bonnet.gameObject().SetActive(false);
    Dialogues second;
    second.Human = customer;
    second.Focus = &bonnet;
    second.BlendModeStart = CameraBlendDefinition::Cut();
    second.BlendModeEnd = CameraBlendDefinition::Cut();
    second.dialogue = {Line("Oh, and the wipers.", nullptr)};
    EventCount secondEnd;
    secondEnd.Listen(second.DialogueEndEvent);

    trigger->TriggerDialogue();
    Frames(2);
    // Goes to the runner directly, since the trigger holds only the first record. The first line
    // is still being typed at this point.
    runner->StartDialogue(second);
    EXPECT_EQ(Typed(), "O");
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &bonnet);
    EXPECT_FALSE(brain->IsBlending()) << "the record's cut, not the runner's blend";
    // The second record has a single line, so the first move onward already ends it, and only its
    // own end event fires.
    runner->DisplayNextSentence();
    EXPECT_EQ(secondEnd.calls, 1);
    EXPECT_EQ(end.calls, 0);
    // The first conversation's camera was never lowered: the view goes back to it.
    EXPECT_EQ(focus->Priority, 20);
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), focus);
}

}  // namespace
}  // namespace spn::game::test
