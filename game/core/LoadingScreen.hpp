#pragma once
#include <string>

#include "engine/core/Ref.hpp"

namespace spn {
class GameObject;
class Routine;
class Slider;
class Text;
class World;
}  // namespace spn

namespace spn::game {

// A screen's loading panel, as its scene sets it up, and the game's one scene loader behind it
// (the HUD's, the main menu's and the level selection's).
struct LoadingScreen {
    bool UseFade = false;    // play the fade image's tween backwards once the scene is ready
    bool UseSlider = false;  // drive the progress bar
    bool UseText = false;    // drive the percentage label
    float Delay = 2.0f;      // seconds of game time between showing the panel and starting the load
    Ref<GameObject> Loading_Panel;
    Ref<Slider> Loading_Slider;
    Ref<Text> loading_text;
    Ref<GameObject> Fadeimg;
    // The HUD switches the fade image on before playing it; the menus play it where it stands.
    bool activateFade = true;
};

// The timed routine of a load behind the panel: the panel shows, and after Delay the scene
// loads in the background with its activation held. Every frame the bar and label show the
// progress as a share of the 0.9 a held load reaches (truncated to whole percent); once there,
// the fade plays backwards, the bar and label read full, and after 0.75 s the new scene may
// take over. A scene the build list does not name ends the routine (the loader logs why).
Routine LoadBehindPanel(World& world, LoadingScreen screen, std::string sceneName);

}  // namespace spn::game
