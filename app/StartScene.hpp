#pragma once
#include <filesystem>

namespace spn {

class World;
struct AppOptions;

// Loads the scene a run starts in: --scene-file, else --scene, else the first of the build
// list. False, with the reason logged, when it cannot.
bool LoadStartScene(World& world, const AppOptions& options, const std::filesystem::path& assetFolder);

}  // namespace spn
