/*
 * Runs a scene load behind a panel as one coroutine, with two helpers that write the bar and label
 * while it waits and once it is ready. The coroutine owns its copies of the screen and scene name
 * across every wait, but holds the world by reference, so the world must outlive it.
 */
#include "game/core/LoadingScreen.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "engine/scene/AsyncSceneLoad.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "packages/tween/Tweens.hpp"

namespace spn::game {

namespace {

constexpr float kHeldProgress = 0.9f;
constexpr float kReadySeconds = 0.75f;

void ShowProgress(const LoadingScreen& screen, float progress) {
    // Rescales so that a held load reads as full: 0.45 gives 0.5 and "50%", and anything above 0.9
    // is clamped to 1.
    const float p = math::Clamp01(progress / kHeldProgress);
    if (screen.UseSlider && screen.Loading_Slider) screen.Loading_Slider->SetValue(p);
    if (screen.UseText && screen.loading_text)
        screen.loading_text->text = std::to_string(static_cast<int>(p * 100.0f)) + "%";
}

void ShowReady(const LoadingScreen& screen, bool activateFade) {
    if (screen.UseFade && screen.Fadeimg) {
        if (activateFade) screen.Fadeimg->SetActive(true);
        // The delay is cleared before playing, so the fade starts at once.
        Tweens::SetDelay(*screen.Fadeimg, 0.0f);
        Tweens::PlayBackwardsAll(*screen.Fadeimg);
    }
    // The last ShowProgress ran before the frame wait and may have left a lower figure.
    if (screen.UseText && screen.loading_text) screen.loading_text->text = "100%";
    if (screen.UseSlider && screen.Loading_Slider) screen.Loading_Slider->SetValue(screen.Loading_Slider->maxValue);
}

}  // namespace

Routine LoadBehindPanel(World& world, LoadingScreen screen, bool activateFade, std::string sceneName) {
    if (screen.Loading_Panel) screen.Loading_Panel->SetActive(true);
    co_await WaitForSeconds(screen.Delay);
    std::shared_ptr<AsyncSceneLoad> load = world.Get<SceneManager>().LoadSceneAsync(sceneName);
    // A scene that cannot be found or read (the reason is logged) leaves the player where they
    // were, not behind a loading panel that never goes.
    const auto giveUp = [&] {
        if (screen.Loading_Panel) screen.Loading_Panel->SetActive(false);
    };
    if (!load) {
        giveUp();
        co_return;
    }
    // Set before the first wait in the loop, so the scene cannot take over until the ready pause
    // has passed.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        ShowProgress(screen, load->progress());
        co_await NextFrame();
        if (load->progress() >= kHeldProgress) {
            ShowReady(screen, activateFade);
            co_await WaitForSeconds(kReadySeconds);
            load->allowSceneActivation = true;
        }
    }
    // The loop ends on isDone() alone, so failure is told apart here; on success the panel stays
    // up.
    if (load->failed()) giveUp();
}

}  // namespace spn::game
