#pragma once
#include <filesystem>
#include <memory>

namespace spn {

class World;
struct HostOptions;

// What runs the frames of the game: a window (the platform's) or the headless runner. The
// app owns the loop and the world; each frame it calls BeginFrame, steps the world by
// FrameSeconds, then EndFrame.
class FrameHost {
public:
    virtual ~FrameHost() = default;

    // Once, before the first scene loads: make the window (or nothing) and hand the world its
    // platform services (world.SetPlatform) and input settings. False, with the reason
    // logged, when the host cannot run.
    virtual bool Open(World& world) = 0;
    // Before each frame: feed the device's events to world.input(). False when the player
    // has asked to quit (closed the window), which ends the run.
    virtual bool BeginFrame(World& world) = 0;
    // The real seconds the coming frame stands for: measured in a window, fixed headless.
    virtual float FrameSeconds() = 0;
    // After each frame's step: draw the world and show it.
    virtual void EndFrame(World& world) = 0;
    // Draw the world as it stands and save the picture as a PNG. A host that draws nothing
    // logs that it cannot. False when no file was written.
    virtual bool Screenshot(World& world, const std::filesystem::path& file) = 0;
    // Once, after the last frame, while the world still exists.
    virtual void Close(World& world) = 0;
};

// Makes a host for these options; the app is handed one for the window and has its own
// for headless runs.
using FrameHostFactory = std::unique_ptr<FrameHost> (*)(const HostOptions& options);

}  // namespace spn
