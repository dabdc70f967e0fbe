#pragma once
#include <string>
#include <string_view>

namespace spn {

class World;

// The name of the scene now active; empty when none is loaded.
std::string ActiveSceneName(World& world);
// A scene name as a script writes it matches the active one exactly or ignoring case,
// as the build list itself matches names.
bool SceneNamesMatch(std::string_view active, std::string_view wanted);
// Loads a scene of the build list; false (with the reason logged) when it cannot.
bool LoadSceneByName(World& world, std::string_view name);

}  // namespace spn
