#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class AsyncSceneLoad;
class Routine;
class Slider;
class Text;
}  // namespace spn

namespace spn::game {

// The first screen: it keeps the display awake, starts the music that plays for the whole run,
// and shows a bar and a percentage that follow the time spent here (not the load) while the
// next scene loads behind it, held. Once Delay has passed it lets that load take over, or
// with UseFade fades out and opens "Main_Menu" directly (the held load is then dropped).
class Splash final : public Component {
public:
    std::string sceneName = "SceneToLoad";
    float Delay = 0.0f;  // seconds; also the bar's maximum
    bool UseFade = false;
    bool UseSlider = false;
    bool UseText = false;
    Ref<Slider> Loading_Slider;
    Ref<Text> loading_text;
    Ref<GameObject> Fadeimg;
    Ref<GameObject> BGM;  // template of the music object; its copy survives every load
    float loading_value = 0.0f;
    bool Load = true;
    std::shared_ptr<AsyncSceneLoad> asyncOperation;

    void Start() override;
    void FixedUpdate() override;

    Routine LoadScene();
    Routine Fade_Transition();
};

}  // namespace spn::game
