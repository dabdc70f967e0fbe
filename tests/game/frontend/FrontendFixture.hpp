#pragma once
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "support/Fixtures.hpp"

// A world for the front-end screens: the game's assets (string table, build settings) over the
// fixtures, and a build list whose scenes are stand-ins.
namespace spn::game::test {

inline constexpr float kStep = 0.02f;

class FrontendFixture : public ::testing::Test {
protected:
    FrontendFixture() {
        assets.SetRoot(spn::test::Fixture(""));
        assets.AddRoot(SPN_ASSET_DIR);
        scenes.SetBuildListPath("frontend/build.json");
    }

    // Frames of 0.02 s, giving background loads' workers a moment each.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) Frame();
    }
    void Frame() {
        world.Step(kStep);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Frames until `done` holds, for at most ten seconds of the clock on the wall (background
    // loads run on a worker, which a busy machine may hold up). Returns the frames run.
    template <class F>
    int RunUntil(F done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    GameObject& Make(const char* name, GameObject* parent = nullptr) {
        return world.CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    // A loading panel: the panel, its bar, its label and a fade image (inactive).
    struct Panel {
        GameObject* panel;
        Slider* bar;
        Text* label;
        GameObject* fade;
    };
    Panel MakeLoadingPanel() {
        GameObject& panel = Make("Loading");
        panel.SetActive(false);
        Panel p{&panel, &Make("Bar", &panel).AddComponent<Slider>(), &Make("Percent", &panel).AddComponent<Text>(),
                &Make("Fade", &panel)};
        p.fade->SetActive(false);
        return p;
    }

    std::string Scene() const { return scenes.ActiveSceneName(); }
    int Pref(std::string_view key) { return world.prefs().GetInt(key); }
    void SetPref(std::string_view key, int value) { world.prefs().SetInt(key, value); }

    World world;
    AssetCache& assets = world.Get<AssetCache>();
    SceneManager& scenes = world.Get<SceneManager>();
};

}  // namespace spn::game::test
