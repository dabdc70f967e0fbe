/*
 * Supplies the host for runs without a window: the frame length is settled once at construction,
 * and Open prepares the world's platform services and input before the first frame.
 */
#include "app/HeadlessHost.hpp"

#include "app/AppOptions.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"

namespace spn {

HeadlessHost::HeadlessHost(const HostOptions& options)
    : options_(options), frameSeconds_(options.frameTime.value_or(kDefaultHeadlessFrameTime)) {}

bool HeadlessHost::Open(World& world) {
    RecordingPlatformServices& services = world.recordingPlatform();
    services.mobile = options_.mobile;
    services.screenSize = options_.window;
    world.SetPlatform(&services);
    Input& input = world.input();
    // Both touch settings follow the mobile flag, so a script's mouse presses can act as touches.
    input.touchSupported = options_.mobile;
    input.SetSimulateTouchWithMouse(options_.mobile);
    return true;
}

// Refusing does not fail the run, since RunApp ignores the result.
bool HeadlessHost::Screenshot(World&, const std::filesystem::path& file) {
    Log("screenshot " + file.string() + " not taken: screenshots need the window (run without --headless)");
    return false;
}

std::unique_ptr<FrameHost> MakeHeadlessHost(const HostOptions& options) {
    return std::make_unique<HeadlessHost>(options);
}

}  // namespace spn
