/*
 * Answers the buttons of the main menu: play, rating, more games and privacy policy make the click
 * sound and then hand over to the loading routine or the ads helper. The sound switch keeps no
 * state of its own but reads and sets the audio listener's pause, from which ShowSoundState draws
 * the labels and the icon. The language prompt hangs on a stored flag, which Applied sets.
 */
#include "game/frontend/MainMenu_Manager.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AddIds.hpp"
#include "game/ads/AddsCalling.hpp"
#include "game/core/LoadingScreen.hpp"
#include "game/core/SettingsKeys.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "packages/analytics/AnalyticsTracker.hpp"

namespace spn::game {

void MainMenu_Manager::Start() {
    // The event's listeners run first, so a pause that one of them sets is already what
    // Sound_Checker displays.
    start_Event.Invoke();
    Sound_Checker();
    world().Get<AnalyticsTracker>().LogScreen("In Main Menu");
}

void MainMenu_Manager::Click() {
    if (ButtonSound) ButtonSound->Play();
}

void MainMenu_Manager::Play() {
    Click();
    // This only sets the load going as a routine, so the ad is requested while the loading is
    // under way and not after it.
    LoadNewScene(sceneName);
    AddsCalling::Show_Ads(world());
}

void MainMenu_Manager::RateUs() {
    Click();
    AddsCalling::Show_Rating(world());
}

void MainMenu_Manager::MoreGames() {
    Click();
    AddsCalling::More_Games(world());
}

void MainMenu_Manager::Privacy_policy() {
    Click();
    // Looked up at each click, so the page opened follows the identifiers held at that moment and
    // not a copy kept by the menu.
    const std::string address = world().Get<AdNetworks>().identifiers().Get(AddIds::MainMenuPrivacyPolicyURL);
    AddsCalling::OpenAddress(world(), address, "privacy policy");
}

// The labels and the icons are indexed in opposite senses. For sound on, label 1 gets colour 0,
// label 0 gets colour 1 and the icon is image 0; for sound off, label 0 gets colour 0, label 1
// gets colour 1 and the icon is image 1.
void MainMenu_Manager::ShowSoundState(bool on) {
    if (Sound_btns.size() >= 2 && Selected_color.size() >= 2) {
        Text* current = (on ? Sound_btns[1] : Sound_btns[0]).Get();
        Text* other = (on ? Sound_btns[0] : Sound_btns[1]).Get();
        if (current) current->color = Selected_color[0];
        if (other) other->color = Selected_color[1];
    }
    // Tested apart from the labels, so a menu that has only the icon, or only the labels, still
    // shows the state.
    if (Sound_btn && Selected_img.size() >= 2) Sound_btn->sprite = Selected_img[on ? 0 : 1];
}

void MainMenu_Manager::Sound_On() {
    AudioListener::SetPause(world(), false);
    ShowSoundState(true);
}

void MainMenu_Manager::Sound_OFF() {
    AudioListener::SetPause(world(), true);
    ShowSoundState(false);
}

void MainMenu_Manager::Sound_On_OFF() {
    // Decides by the listener's real state and not by a remembered one, so the first press is
    // right even when the sound was already paused on entering the menu.
    if (AudioListener::pause(world()))
        Sound_On();
    else
        Sound_OFF();
}

// Redraws only and leaves the sound as it is; the listener holds "paused", the display wants "on",
// hence the negation.
void MainMenu_Manager::Sound_Checker() { ShowSoundState(!AudioListener::pause(world())); }

void MainMenu_Manager::Check_Language() {
    // Zero means that no language has been applied yet. With any other value the prompt and the
    // in-house panel stay as they are.
    if (world().prefs().GetInt(keys::kLanguage) != 0) return;
    if (language_Tutorial) language_Tutorial->SetActive(true);
    Show_Inhouse_Ads(false);
}

void MainMenu_Manager::Applied() {
    world().prefs().SetInt(keys::kLanguage, 1);
    Check_Language();
}

void MainMenu_Manager::Show_Inhouse_Ads(bool isActive) {
    if (Inhouse) Inhouse->SetActive(isActive);
}

// Switches inHouse, which is a different reference from the Inhouse that Show_Inhouse_Ads
// switches; the two names differ only in case.
void MainMenu_Manager::InHouseControl(bool inhouseStatus) {
    if (inHouse) inHouse->SetActive(inhouseStatus);
}

void MainMenu_Manager::LoadNewScene(const std::string& name) {
    StartRoutine(LoadBehindPanel(world(), *this, false, name));
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::MainMenu_Manager, [](spn::TypeBuilder<spn::game::MainMenu_Manager>& t) {
    using spn::game::MainMenu_Manager;
    t.Field("sceneName", &MainMenu_Manager::sceneName);
    t.Field("ButtonSound", &MainMenu_Manager::ButtonSound);
    t.Field("Inhouse", &MainMenu_Manager::Inhouse);
    t.Field("Language_Panel", &MainMenu_Manager::Language_Panel);
    t.Field("language_Tutorial", &MainMenu_Manager::language_Tutorial);
    t.Field("Sound_btns", &MainMenu_Manager::Sound_btns);
    t.Field("Selected_color", &MainMenu_Manager::Selected_color);
    MainMenu_Manager::RegisterLoadingFields(t);
    t.Field("Sound_btn", &MainMenu_Manager::Sound_btn);
    t.Field("Selected_img", &MainMenu_Manager::Selected_img);
    t.Field("start_Event", &MainMenu_Manager::start_Event);
    // Differs from "Inhouse" above only in case, and the two must stay distinct because they fill
    // separate references.
    t.Field("inHouse", &MainMenu_Manager::inHouse);
    t.Field("Load", &MainMenu_Manager::Load);
    t.Operation("Play", &MainMenu_Manager::Play);
    t.Operation("RateUs", &MainMenu_Manager::RateUs);
    t.Operation("MoreGames", &MainMenu_Manager::MoreGames);
    t.Operation("Privacy_policy", &MainMenu_Manager::Privacy_policy);
    t.Operation("Sound_On", &MainMenu_Manager::Sound_On);
    t.Operation("Sound_OFF", &MainMenu_Manager::Sound_OFF);
    t.Operation("Sound_On_OFF", &MainMenu_Manager::Sound_On_OFF);
    t.Operation("Sound_Checker", &MainMenu_Manager::Sound_Checker);
    t.Operation("Check_Language", &MainMenu_Manager::Check_Language);
    t.Operation("Applied", &MainMenu_Manager::Applied);
    t.Operation("Show_Inhouse_Ads", &MainMenu_Manager::Show_Inhouse_Ads);
    t.Operation("InHouseControl", &MainMenu_Manager::InHouseControl);
    t.Operation("LoadNewScene", &MainMenu_Manager::LoadNewScene);
})
