/*
 * Checks the main menu and the small parts around it: the language prompt and list, the string
 * table's fallback, the back key, the sound switch and the loading of the next screen. Most tests
 * build a fully wired menu and call the methods its buttons would call, then look at labels,
 * sprites, prefs, log lines and opened addresses. The language choice lives in the prefs and the
 * sound pause in the world, so both outlast a single menu. Helpers that read the menu need it to
 * be built first.
 */
#include "game/frontend/MainMenu_Manager.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/SettingsKeys.hpp"
#include "game/frontend/GoAwayAtEscapeKey.hpp"
#include "game/frontend/Language_Manager.hpp"
#include "game/frontend/LocalizedTexts.hpp"
#include "game/frontend/SoundHandler.hpp"
#include "game/frontend/StringTable.hpp"
#include "packages/tween/Tween.hpp"
#include "tests/game/frontend/FrontendFixture.hpp"

namespace spn::game::test {
namespace {

// The first two are handed to the menu for the sound labels, current and other. White and green
// are the language list's own colours for an unmarked and a marked button.
const glm::vec4 kCurrent{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kOther{0.6f, 0.6f, 0.6f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// One instance may build several menus in the same world; the pointers then follow the latest one,
// while the log and the event counter carry on.
class MainMenuTest : public FrontendFixture {
protected:
    // The menu with its click, prompt, in-house panel, both sound widgets and loading panel.
    MainMenu_Manager& MakeMenu() {
        // Nothing wakes until the menu is completely wired. Its start, which fires the event and
        // reports the screen, then runs from the pending starts at the end.
        world.SuspendActivation();
        GameObject& go = Make("MainMenu");
        menu = &go.AddComponent<MainMenu_Manager>();
        menu->sceneName = "Character Selection";
        menu->ButtonSound = &Make("Click").AddComponent<AudioSource>();
        menu->ButtonSound->playOnAwake = false;
        // An empty clip is enough for the source to count as playing, and with play on awake off
        // only a button's click can start it.
        menu->ButtonSound->clip = std::make_shared<AudioClip>();
        prompt = &Make("LanguagePrompt");
        prompt->SetActive(false);
        menu->language_Tutorial = prompt;
        menu->Inhouse = &Make("InHouse");
        // The order matters: index 0 is the label for sound off and index 1 the one for sound on.
        for (const char* name : {"SoundOffLabel", "SoundOnLabel"})
            menu->Sound_btns.emplace_back(&Make(name).AddComponent<Text>());
        menu->Selected_color = {kCurrent, kOther};
        menu->Sound_btn = &Make("SoundToggle").AddComponent<Image>();
        // Two separate sprites, so comparing pointers tells which is shown: the first while sound
        // is on, the second while it is paused.
        menu->Selected_img = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
        loading = MakeLoadingPanel();
        menu->UseFade = menu->UseSlider = menu->UseText = true;
        menu->Loading_Panel = loading.panel;
        menu->Loading_Slider = loading.bar;
        menu->loading_text = loading.label;
        menu->Fadeimg = loading.fade;
        fade = &loading.fade->AddComponent<Tween>();
        fade->autoPlay = false;
        // Set to something other than 0 so that the test can see the menu clear it before playing
        // the fade backwards.
        fade->delay = 1.0f;
        // Adds 1 only while the screen report is not yet in the log. A final count of 1 therefore
        // proves that the event ran, and ran before the report.
        menu->start_Event.AddListener([this] { startEventsSeenBeforeReport += log.Contains("In Main Menu") ? 0 : 1; });
        world.ResumeActivation();
        world.RunPendingStarts();
        return *menu;
    }

    // Goes through the current menu, so after a second build it reads the new labels.
    Text* Label(int index) { return menu->Sound_btns[static_cast<size_t>(index)].Get(); }

    LogCapture log;
    MainMenu_Manager* menu = nullptr;
    GameObject* prompt = nullptr;
    Panel loading{};
    Tween* fade = nullptr;
    int startEventsSeenBeforeReport = 0;
};

TEST_F(MainMenuTest, TheStartRunsItsEventThenReportsTheScreen) {
    MakeMenu();
    EXPECT_EQ(startEventsSeenBeforeReport, 1);
    EXPECT_TRUE(log.Contains("analytics screen: In Main Menu"));
}

TEST_F(MainMenuTest, TheLanguagePromptShowsOnTheFirstRunUntilConfirmed) {
    MakeMenu();
    // On a fresh store the confirmation is unset, so the prompt appears. Confirming stores 1, and
    // that is what keeps the last check from showing it again.
    menu->Check_Language();
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_FALSE(menu->Inhouse->activeSelf()) << "the in-house panel makes way";

    prompt->SetActive(false);  // the prompt's own button hides it
    menu->Show_Inhouse_Ads(true);
    menu->Applied();
    EXPECT_EQ(Pref("Language"), 1);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(menu->Inhouse->activeSelf());
    menu->Check_Language();
    EXPECT_FALSE(prompt->activeSelf()) << "never again";

    menu->Inhouse.Reset();
    menu->Show_Inhouse_Ads(true);  // nothing to switch: nothing happens
    menu->InHouseControl(false);
}

// A language button marks itself, stores its index and switches the texts, English for those the
// table has no entry for.
TEST_F(MainMenuTest, ChoosingALanguageMarksItAndSwitchesTheTexts) {
    GameObject& list = Make("Languages");
    std::vector<Text*> labels;
    // The position in the list is the language index: 0 English, 1 Spanish, 2 German, 3 Russian.
    for (const char* name : {"English", "Espanol", "Deutsch", "Russian"}) {
        GameObject& button = Make(name, &list);
        labels.push_back(&Make("Label", &button).AddComponent<Text>());
    }
    GameObject& screen = Make("Screen");
    Text& play = Make("PlayLabel", &screen).AddComponent<Text>();
    play.text = "Play";
    Text& odd = Make("Odd", &screen).AddComponent<Text>();
    // Has no entry in the table, so it must keep its English wording through each switch.
    odd.text = "Nothing to translate";
    screen.AddComponent<LocalizedTexts>();
    Language_Manager& languages = Make("LanguageList").AddComponent<Language_Manager>();
    languages.languages = &list;
    languages.OnEnable();  // wired now that the list is set
    world.Step(kStep);
    // With nothing stored the index reads as 0, so English starts out marked.
    std::vector<glm::vec4> expected{kGreen, kWhite, kWhite, kWhite};
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->color, expected[i]) << i;
    EXPECT_EQ(play.text, "Play");

    languages.Selected(2);
    EXPECT_EQ(Pref("Language_Index"), 2);
    expected = {kWhite, kWhite, kGreen, kWhite};
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->color, expected[i]) << i;
    EXPECT_EQ(play.text, "Spielen");
    EXPECT_EQ(odd.text, "Nothing to translate");
    // The label now reads "Spielen", so getting "Jugar" depends on looking up the remembered
    // English text, not the one on display.
    languages.Selected(1);
    EXPECT_EQ(play.text, "Jugar");
    // Written while Spanish is shown. The next switch must take it as a new English source instead
    // of putting the older state back.
    play.text = "Play";  // code writes a new English text
    languages.Selected(3);
    EXPECT_EQ(play.text, "Играть");
    languages.Selected(0);
    EXPECT_EQ(play.text, "Play");

    languages.Selected(9);  // no such button: nothing is marked, nothing breaks
    for (Text* label : labels) EXPECT_EQ(label->color, kWhite);
}

// Uses a bare world instead of the fixture, which would add the game's own assets and with them a
// working string table.
TEST(StringTableTest, ABrokenTableIsReportedAndEveryTextStaysEnglish) {
    World world;
    world.Get<AssetCache>().SetRoot(spn::test::Fixture("frontend/broken"));
    // Index 2 gives German with a good table, so "Play" staying as it is comes from the fallback
    // and not from English being chosen.
    world.prefs().SetInt("Language_Index", 2);
    LogCapture log;
    EXPECT_EQ(StringTable::Tr(world, "Play"), "Play");
    EXPECT_TRUE(log.Contains("strings/strings.json:2: \"languages\" must be a list"));
    EXPECT_TRUE(log.Contains("texts are shown in English only"));
    // English alone remains, so the list of languages is not empty even after a failed load.
    EXPECT_EQ(world.Get<StringTable>().languages().size(), 1u);
}

TEST_F(MainMenuTest, ThePanelsBackKeyHidesItAndTheSoundHandlerPlaysOneClipAtATime) {
    GameObject& panel = Make("Panel");
    panel.AddComponent<GoAwayAtEscapeKey>();
    // Press and release are queued in separate frames so that the state between them can be
    // checked.
    world.input().QueueKey(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(panel.activeSelf()) << "on release, not on press";
    world.input().QueueKey(KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(panel.activeSelf());

    GameObject& speaker = Make("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = std::make_shared<AudioClip>();
    // A looping clip does not end by itself. If a single voice is left afterwards, the handler
    // must have stopped the loop before starting the click.
    source.loop = true;
    SoundHandler& sounds = speaker.AddComponent<SoundHandler>();
    Frame();
    source.Play();
    sounds.CurrentSoundAt("sounds/click.wav");
    const auto& voices = world.Get<AudioSystem>().voices();
    ASSERT_EQ(voices.size(), 1u) << "the looping clip was stopped";
    EXPECT_TRUE(voices[0].oneShot);
    EXPECT_EQ(voices[0].clip->path, "sounds/click.wav");
}

TEST_F(MainMenuTest, TheSoundSwitchPausesAllSoundAcrossMenusAndShowsItsState) {
    MakeMenu();
    EXPECT_EQ(Label(1)->color, kCurrent) << "sound is on at launch";
    EXPECT_EQ(Label(0)->color, kOther);
    menu->Sound_OFF();
    // The pause belongs to the world's listener and not to the menu, which is why the menu built
    // next can pick it up.
    EXPECT_TRUE(AudioListener::pause(world));
    EXPECT_EQ(Label(0)->color, kCurrent);
    EXPECT_EQ(Label(1)->color, kOther);

    // A menu opened later shows the state the platform holds, the toggle's icon included.
    MainMenu_Manager* first = menu;
    // The earlier menu stays in the world; only the pointers move on. From here the labels and
    // sprites read are those of the new one.
    MakeMenu();
    EXPECT_NE(menu, first);
    EXPECT_EQ(Label(0)->color, kCurrent);
    EXPECT_EQ(menu->Sound_btn->sprite, menu->Selected_img[1]);

    // Sound is off at this point, so the first toggle resumes it and shows the first sprite, and
    // the second toggle pauses it again.
    menu->Sound_On_OFF();
    EXPECT_FALSE(AudioListener::pause(world));
    EXPECT_EQ(menu->Sound_btn->sprite, menu->Selected_img[0]);
    menu->Sound_On_OFF();
    EXPECT_TRUE(AudioListener::pause(world));
    EXPECT_EQ(menu->Sound_btn->sprite, menu->Selected_img[1]);
    menu->Sound_On();
    EXPECT_FALSE(AudioListener::pause(world));
    EXPECT_EQ(Label(1)->color, kCurrent);
}

TEST_F(MainMenuTest, PlayClicksAsksForAnAdAndLoadsTheNextScreenBehindThePanel) {
    MakeMenu();
    menu->Play();
    EXPECT_TRUE(menu->ButtonSound->isPlaying());
    EXPECT_TRUE(loading.panel->activeSelf());
    EXPECT_EQ(Pref("Show_Ads"), 1) << "the first request of a fresh install arms the switch";
    // Still within the panel's delay, so no progress may have been written to the label yet.
    Run(1.9f);
    EXPECT_EQ(loading.label->text, "");
    std::string lastBelowFull;
    RunUntil([&] {
        if (loading.label->text != "100%") lastBelowFull = loading.label->text;
        return loading.label->text == "100%";
    });
    EXPECT_EQ(loading.label->text, "100%");
    EXPECT_FLOAT_EQ(loading.bar->value(), loading.bar->maxValue);
    EXPECT_TRUE(fade->IsBackwards());
    EXPECT_FLOAT_EQ(fade->delay, 0.0f);
    EXPECT_FALSE(loading.fade->activeSelf()) << "the menu plays the fade where it stands";
    // Counts only the frames after 100% was reached. At 0.02 s each, the tolerance accepts 33 to
    // 42 frames around the expected 0.75 s.
    const int frames = RunUntil([&] { return Scene() == "Character Selection"; });
    EXPECT_NEAR(frames * kStep, 0.75f, 0.1f);
}

TEST_F(MainMenuTest, RatingMoreGamesAndThePrivacyPolicyOpenTheirAddresses) {
    MakeMenu();
    menu->RateUs();
    menu->MoreGames();
    menu->Privacy_policy();
    // The whole list is compared, so each call must open exactly one address, in the order of the
    // calls.
    EXPECT_EQ(world.recordingPlatform().openedUrls,
              (std::vector<std::string>{"https://store.example.com/apps/details?id=com.example.spannerfield",
                                        "https://store.example.com/apps/developer?id=Spannerfield",
                                        "https://spannerfield.example.com/privacy-policy"}));
    EXPECT_TRUE(log.Contains("analytics screen: RU"));
}

}  // namespace
}  // namespace spn::game::test
