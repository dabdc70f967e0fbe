#pragma once
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/reflect/TypeBuilder.hpp"

namespace spn {
class GameObject;
class Routine;
class Slider;
class Text;
class World;
}  // namespace spn

namespace spn::game {

// A screen's loading panel as its scene sets it up, carried by the components that load behind
// one (the HUD, the main menu, the level selection) under the field names their scenes use.
struct LoadingScreen {
    bool UseFade = false;    // play the fade image's tween backwards once the scene is ready
    bool UseSlider = false;  // drive the progress bar
    bool UseText = false;    // drive the percentage label
    float Delay = 2.0f;      // seconds of game time between showing the panel and starting the load
    Ref<GameObject> Loading_Panel;
    Ref<Slider> Loading_Slider;
    Ref<Text> loading_text;
    Ref<GameObject> Fadeimg;

    // The fields, in this order, on the registered component T that carries them.
    template <class T>
    static void RegisterLoadingFields(TypeBuilder<T>& t) {
        t.Field("UseFade", &T::UseFade);
        t.Field("UseSlider", &T::UseSlider);
        t.Field("UseText", &T::UseText);
        t.Field("Delay", &T::Delay);
        t.Field("Loading_Panel", &T::Loading_Panel);
        t.Field("Loading_Slider", &T::Loading_Slider);
        t.Field("loading_text", &T::loading_text);
        t.Field("Fadeimg", &T::Fadeimg);
    }
};

// The game's one scene loader behind a panel, as a timed routine: the panel shows, and after
// Delay the scene loads in the background with its activation held. Every frame the bar and
// label show the progress as a share of the 0.9 a held load reaches (truncated to whole
// percent); once there, the fade plays backwards (the HUD switches its fade image on for it, with
// activateFade; the menus play it where it stands), the bar and label read full, and after
// 0.75 s the new scene may take over. A scene the build list does not name ends the routine (the
// loader logs why).
Routine LoadBehindPanel(World& world, LoadingScreen screen, bool activateFade, std::string sceneName);

}  // namespace spn::game
