#pragma once
#include <string>
#include <vector>

#include "engine/scene/SceneDocument.hpp"

namespace spn {

class World;

// Reads every scene of the build list, and every prefab those scenes place, without building
// or running any of them, and returns every finding as a "file:line: reason" line: broken
// values, references that do not resolve, event listeners whose operation or argument does
// not fit, missing assets, and the needs of components the scene leaves unmet. Empty when
// every scene is sound. The world gives the asset folders and the build list.
std::vector<std::string> CheckScenes(World& world);

// The needs of the document's components (TypeBuilder::Needs) that its values leave unmet,
// appended to `findings`.
void CheckNeeds(const SceneDocument& doc, std::vector<std::string>& findings);

}  // namespace spn
