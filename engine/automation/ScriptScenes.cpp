/*
 * Scene-name helpers for scripts; the name comparison needs only the two names, no world.
 */
#include "engine/automation/ScriptScenes.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"

namespace spn {

std::string ActiveSceneName(World& world) {
    (void)world;
    return {};
}

bool SceneNamesMatch(std::string_view active, std::string_view wanted) {
    // The size test comes first because std::equal reads as many characters from wanted as active
    // has. The casts matter too: std::tolower is undefined for negative char values.
    return active.size() == wanted.size() && std::equal(active.begin(), active.end(), wanted.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool LoadSceneByName(World& world, std::string_view name) {
    (void)world;
    LogError("cannot load scene \"" + std::string(name) + "\": scene loading is not built yet");
    return false;
}

}  // namespace spn
