#pragma once
#include <filesystem>

namespace spn {

class World;
struct AppOptions;

// Loads the scene a run starts in: --scene-file, else --scene, else the first of the build
// list. Returns the exit code of the failure (the reason logged), or 0 once loaded.
int LoadStartScene(World& world, const AppOptions& options);

}  // namespace spn
