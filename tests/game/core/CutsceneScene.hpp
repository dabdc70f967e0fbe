#pragma once
#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/SettingsKeys.hpp"
#include "support/Fixtures.hpp"

namespace spn::game::test {

inline constexpr float kFrame = 0.02f;

// The cutscene side of a gameplay scene (tests/fixtures/cutscene/gameplay.json), loaded with
// a chosen avatar and started.
class CutsceneScene {
public:
    explicit CutsceneScene(int avatar = 0) {
        world.Get<AssetCache>().SetRoot(spn::test::Fixture("cutscene"));
        world.prefs().SetInt(keys::kChosenAvatar, avatar);
        loaded = world.Get<SceneManager>().LoadSceneFile("gameplay.json");
        world.Step(kFrame);  // the starts: the game manager runs the init list
    }

    GameObject& Object(std::string_view path) { return *world.FindByPath(path); }
    template <class T>
    T& Get(std::string_view path) {
        T* found = Object(path).GetComponent<T>();
        EXPECT_TRUE(found) << path;
        return *found;
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }

    World world;
    bool loaded = false;
};

}  // namespace spn::game::test
