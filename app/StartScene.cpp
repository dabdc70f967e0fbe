/*
 * Picks the run's first scene and turns the outcome into an exit code, telling a wrong name on the
 * command line from a scene that fails to load.
 */
#include "app/StartScene.hpp"

#include <fmt/format.h>

#include "app/App.hpp"
#include "app/AppOptions.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneManager.hpp"

namespace spn {

namespace {

// Two scenes A and B give "A", "B" with the quotes; an empty list gives the bare word none.
std::string SceneNames(const SceneManager& scenes) {
    std::string names;
    for (int i = 0; i < scenes.SceneCount(); ++i) names += (i ? ", \"" : "\"") + scenes.SceneNameAt(i) + "\"";
    return names.empty() ? "none" : names;
}

}  // namespace

int LoadStartScene(World& world, const AppOptions& options) {
    SceneManager& scenes = world.Get<SceneManager>();
    if (options.sceneFile)
        return scenes.LoadSceneFile(std::filesystem::absolute(*options.sceneFile)) ? kExitSuccess : kExitFailure;
    // Looked up before loading so that an unknown name ends as a usage error.
    if (options.scene && scenes.FindScene(*options.scene) < 0) {
        LogError(fmt::format("--scene \"{}\": the build list has no such scene (it has {})", *options.scene,
                             SceneNames(scenes)));
        return kExitUsage;
    }
    if (!options.scene && scenes.SceneCount() == 0) {
        LogError("no scene to start in: the build list names none (or could not be read)");
        return kExitFailure;
    }
    // SceneNameAt(0) is valid here because the empty list has already returned.
    return scenes.LoadScene(options.scene ? *options.scene : scenes.SceneNameAt(0)) ? kExitSuccess : kExitFailure;
}

}  // namespace spn
