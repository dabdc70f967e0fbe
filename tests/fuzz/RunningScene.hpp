#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneManager.hpp"

namespace spn::fuzz {

// A world playing a small scene, which every refused input must leave exactly as it was.
class RunningScene {
public:
    RunningScene() {
        LogToStderr(false);
        world.Get<AssetCache>().SetRoot(SPN_FIXTURE_DIR);
        Reload();
    }

    // Back to the base scene, after an input that was accepted and replaced it.
    void Reload() {
        if (!world.Get<SceneManager>().LoadSceneFile(std::filesystem::path(SPN_FIXTURE_DIR) / "automation/menu.json"))
            std::abort();
        world.Step(0.02f);
        Remember();
    }

    // Aborts (a crash the fuzzer keeps) when the scene is not the one remembered.
    void ExpectUntouched() {
        world.Step(0.02f);
        if (world.Get<SceneManager>().ActiveSceneName() != name || world.Roots().size() != roots ||
            world.Roots().front() != first)
            std::abort();
    }

    // A scratch file of this process for inputs that a loader reads by path.
    std::filesystem::path Scratch(const std::string& name) const {
        return std::filesystem::temp_directory_path() / ("spn-fuzz-" + std::to_string(getpid())) / name;
    }

    World world;

private:
    void Remember() {
        name = world.Get<SceneManager>().ActiveSceneName();
        roots = world.Roots().size();
        first = world.Roots().front();
    }

    std::string name;
    size_t roots = 0;
    const void* first = nullptr;
};

}  // namespace spn::fuzz
