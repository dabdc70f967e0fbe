#pragma once
#include <filesystem>

#include "app/AppOptions.hpp"
#include "engine/host/FrameHost.hpp"

namespace spn {

// Exit codes of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a scene, script, data folder or window failed
inline constexpr int kExitUsage = 2;    // a bad command line

// Sets up the data folder, log, settings and random seed, loads the first scene and runs
// frames until the flags, the script or the player end the run, in a window made by
// `makeWindowHost` unless the run is headless. Returns the exit code.
int RunApp(const AppOptions& options, const std::filesystem::path& assetFolder, FrameHostFactory makeWindowHost);

}  // namespace spn
