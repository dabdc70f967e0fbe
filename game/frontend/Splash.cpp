/*
 * Runs two clocks side by side from the start: the LoadScene routine waits, then begins a held
 * load, while FixedUpdate counts loading_value up to Delay and ends the screen. They meet in
 * asyncOperation, which the routine fills and FixedUpdate releases. Load stays true until one of
 * the two endings has begun, so neither is started twice.
 */
#include "game/frontend/Splash.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "engine/scene/AsyncSceneLoad.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "packages/tween/Tweens.hpp"

namespace spn::game {

namespace {
// With a Delay shorter than this, FixedUpdate is finished first and waits for the load to exist.
constexpr float kLoadStartSeconds = 2.0f;
constexpr float kFadeSeconds = 0.75f;
// The label counts a fixed eight seconds to 100 %, whatever Delay is.
constexpr float kPercentPerSecond = 100.0f * 0.125f;
}  // namespace

void Splash::Start() {
    world().platform().SetKeepDisplayAwake(true);
    if (BGM) world().DontDestroyOnLoad(Instantiate(*BGM));
    if (UseSlider && Loading_Slider) {
        Loading_Slider->maxValue = Delay;
        Loading_Slider->SetValue(0.0f);
    }
    if (UseText && loading_text) loading_text->text = "";
    StartRoutine(LoadScene());
}

Routine Splash::LoadScene() {
    co_await WaitForSeconds(kLoadStartSeconds);
    asyncOperation = world().Get<SceneManager>().LoadSceneAsync(sceneName);
    if (!asyncOperation) co_return;
    // Holds the new scene back until FixedUpdate sets this to true.
    asyncOperation->allowSceneActivation = false;
    while (!asyncOperation->isDone()) co_await NextFrame();
}

void Splash::FixedUpdate() {
    if (!Load) return;
    if (loading_value < Delay) {
        loading_value += world().time.fixedDeltaTime;
        if (UseSlider && Loading_Slider) Loading_Slider->SetValue(loading_value);
        // The cast cuts to whole numbers: 4.1 s * 12.5 = 51.25 shows "51%".
        if (UseText && loading_text)
            loading_text->text = std::to_string(static_cast<int>(loading_value * kPercentPerSecond)) + "%";
        return;
    }
    // The fade needs no asyncOperation, since it opens its own scene; only the other branch has to
    // wait for one.
    if (UseFade) {
        StartRoutine(Fade_Transition());
    } else {
        // Until the load has started there is nothing to release: try again next step.
        if (!asyncOperation) return;
        asyncOperation->allowSceneActivation = true;
    }
    Load = false;
}

Routine Splash::Fade_Transition() {
    if (Fadeimg) {
        Fadeimg->SetActive(true);
        Tweens::RestartAll(*Fadeimg);
    }
    // This wait runs even without a Fadeimg, so the scene change comes equally late.
    co_await WaitForSeconds(kFadeSeconds);
    world().Get<SceneManager>().LoadScene("Main_Menu");
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Splash, [](spn::TypeBuilder<spn::game::Splash>& t) {
    using spn::game::Splash;
    t.Field("sceneName", &Splash::sceneName);
    t.Field("Delay", &Splash::Delay);
    t.Field("UseFade", &Splash::UseFade);
    t.Field("UseSlider", &Splash::UseSlider);
    t.Field("UseText", &Splash::UseText);
    t.Field("Loading_Slider", &Splash::Loading_Slider);
    t.Field("loading_text", &Splash::loading_text);
    t.Field("Fadeimg", &Splash::Fadeimg);
    t.Field("BGM", &Splash::BGM);
    t.Field("loading_value", &Splash::loading_value);
    t.Field("Load", &Splash::Load);
})
