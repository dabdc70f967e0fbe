#include "app/StartScene.hpp"

#include "app/AppOptions.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"

namespace spn {

bool LoadStartScene(World& world, const AppOptions& options, const std::filesystem::path& assetFolder) {
    (void)world;
    (void)options;
    (void)assetFolder;
    LogWarning("scene loading is not built yet; starting with an empty world");
    return true;
}

}  // namespace spn
