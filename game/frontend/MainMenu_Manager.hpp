#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/core/LoadingScreen.hpp"

namespace spn {
class AudioSource;
class Image;
class Routine;
class Text;
}  // namespace spn

namespace spn::game {

// The main menu: Play (the next screen behind the loading panel, with an interstitial), rate,
// more games, the privacy policy, the sound switch (the platform's audio pause, for all sound
// and across scenes, unpaused at each launch), the first-run language prompt, and the screen
// report "In Main Menu".
class MainMenu_Manager final : public Component, public LoadingScreen {
public:
    std::string sceneName = "SceneToLoad";
    Ref<AudioSource> ButtonSound;
    Ref<GameObject> Inhouse;
    Ref<GameObject> Language_Panel;
    Ref<GameObject> language_Tutorial;
    std::vector<Ref<Text>> Sound_btns;      // [0] the label for sound off, [1] for sound on
    std::vector<glm::vec4> Selected_color;  // [0] the current state's label, [1] the other one
    Ref<Image> Sound_btn;
    std::vector<std::shared_ptr<Sprite>> Selected_img;  // [0] sound on, [1] sound off
    SceneEvent start_Event;
    Ref<GameObject> inHouse;
    bool Load = true;

    bool WantsUpdates() const override { return false; }
    void Start() override;

    void Play();
    void RateUs();
    void MoreGames();
    void Privacy_policy();
    void Sound_On();
    void Sound_OFF();
    void Sound_On_OFF();
    void Sound_Checker();
    void Check_Language();
    void Applied();
    void Show_Inhouse_Ads(bool isActive);
    void InHouseControl(bool inhouseStatus);
    void LoadNewScene(const std::string& sceneName);

private:
    void Click();
    // Colours the labels and shows the icon of the sound state `on`.
    void ShowSoundState(bool on);
};

}  // namespace spn::game
