#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/host/FrameHost.hpp"
#include "platform/host/FrameTimeOverlay.hpp"
#include "platform/window/FramePacer.hpp"
#include "platform/window/WindowOptions.hpp"

namespace spn {

class Window;
class SdlPlatformServices;
class SdlEventTranslator;
class GlRenderer;
class MixerAudioBackend;

// Runs the game in a desktop window that behaves like the phone it is made for: SDL events
// become the engine's input, frames are paced to the target rate, the world is drawn with
// OpenGL and heard through SDL_mixer. While the window is minimised or in the background
// no frame runs, so game time and sound stand still, and both carry on when it is back.
class WindowHost final : public FrameHost {
public:
    // `fixedFrameSeconds`: every frame stands for this much time instead of the measured one.
    // `fps`: frames per second to hold to whatever the game asks (0: as fast as it goes, no
    // vsync); none: the game's target rate, else the display's.
    explicit WindowHost(WindowOptions options, std::optional<float> fixedFrameSeconds = std::nullopt,
                        std::optional<int> fps = std::nullopt);
    ~WindowHost() override;

    bool Open(World& world) override;
    bool BeginFrame(World& world) override;
    float FrameSeconds() override { return frameSeconds_; }
    void EndFrame(World& world) override;
    bool Screenshot(World& world, const std::filesystem::path& file) override;
    void Close(World& world) override;

    // For tests: draw without showing.
    void Draw(World& world);
    bool backgrounded() const { return backgrounded_; }
    const FrameTimeOverlay& overlay() const { return overlay_; }
    GlRenderer* renderer() const { return renderer_.get(); }
    MixerAudioBackend* audio() const { return audio_.get(); }
    Window* window() const { return window_.get(); }

private:
    // Waits (without running frames) until the window is back or the player quits.
    bool WaitInBackground(World& world);
    int TargetFrameRate(const World& world) const;
    void SetBackgrounded(bool on);

    WindowOptions options_;
    std::optional<float> fixedFrameSeconds_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlPlatformServices> services_;
    std::unique_ptr<SdlEventTranslator> events_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<MixerAudioBackend> audio_;
    FramePacer pacer_;
    std::optional<int> fps_;
    FrameTimeOverlay overlay_;
    float frameSeconds_ = 0.0f;
    bool backgrounded_ = false;
    bool quit_ = false;
};

// The window host the options ask for; SPN_SAFE_AREA=left,top,right,bottom (pixels) adds a
// notch to lay the UI out around, as on a phone. The app is handed this as its window factory.
std::unique_ptr<FrameHost> MakeWindowHost(const HostOptions& options);

}  // namespace spn
