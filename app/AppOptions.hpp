#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/host/HostOptions.hpp"

namespace spn {

// The command line of the game, parsed. Defaults are the plain windowed game.
struct AppOptions {
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::string> scene;                 // a name of the build list
    std::optional<std::filesystem::path> sceneFile;   // a scene file outside the build list
    std::optional<int64_t> frames;                    // stop after this many frames
    std::optional<float> seconds;                     // stop after this much time has run
    std::optional<std::filesystem::path> logFile;     // the log file, instead of the data folder's
    std::optional<std::filesystem::path> screenshot;  // a PNG of the last frame, when the run ends
    std::optional<std::string> dataDir;
    glm::ivec2 window{1280, 720};
    bool fullscreen = false;
    bool mobile = false;
    std::optional<uint32_t> seed;
    // Seconds each frame stands for. Headless runs always use a fixed one (1/60 unless given);
    // a window uses real time unless one is given.
    std::optional<float> frameTime;
    // Frames per second the window is held to, over what the game asks; 0: uncapped.
    std::optional<int> fps;
    bool stats = false;  // log frame times and frames per second when the run ends
    bool checkScenes = false;  // check the build list's scenes instead of running
    bool help = false;
};

inline constexpr float kDefaultHeadlessFrameTime = 1.0f / 60.0f;

struct AppOptionsResult {
    AppOptions options;
    std::string error;  // empty when the command line is good

    bool ok() const { return error.empty(); }
};

// What the frame host (window or headless) takes of the options.
HostOptions HostOptionsOf(const AppOptions& options);

// The arguments after the program name. Flags take their value as the next argument or
// after '=' (--frames 10, --frames=10).
AppOptionsResult ParseAppOptions(std::span<const std::string_view> args);

// The flags, for --help.
std::string AppUsage();

}  // namespace spn
