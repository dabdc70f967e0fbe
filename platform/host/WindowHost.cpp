/*
 * Runs a game world in an SDL window. Open creates the window, renderer, services, event
 * translator and audio and hooks the last stages into the world; after that each frame goes
 * through BeginFrame, which paces, reads events and sets the frame's time step, and EndFrame,
 * which draws and swaps. While the window is in the background BeginFrame blocks in
 * WaitInBackground, so no frames are produced. Close takes the host's pointers out of the world
 * before the objects behind them are destroyed.
 */
#include "platform/host/WindowHost.hpp"

#include <cstdlib>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/host/HostOptions.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "platform/audio/MixerAudioBackend.hpp"
#include "platform/gl/FramebufferReadback.hpp"
#include "platform/image/PngFile.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/window/SdlEventTranslator.hpp"
#include "platform/window/SdlPlatformServices.hpp"
#include "platform/window/Window.hpp"

namespace spn {

namespace {

constexpr int kFallbackFrameRate = 60;
constexpr int kBackgroundPollMs = 100;

}  // namespace

WindowHost::WindowHost(WindowOptions options, std::optional<float> fixedFrameSeconds, std::optional<int> fps)
    : options_(std::move(options)), fixedFrameSeconds_(fixedFrameSeconds), fps_(fps) {
    // A rate of our own is held by the pacer alone; vsync would hold the display's instead.
    if (fps_) options_.vsync = false;
}

WindowHost::~WindowHost() {
    // GL objects go while their context is still there.
    overlay_.ReleaseGl();
    // The window goes last, after the renderer and the services that were built on it.
    renderer_.reset();
    audio_.reset();
    services_.reset();
    window_.reset();
}

// The world is touched only after the last step that can fail, so when this returns false it holds
// no pointer into this host. The renderer comes after the window because it needs the window's GL
// context.
bool WindowHost::Open(World& world) {
    // Mouse presses become touches only through the input state (phone mode), never twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = Window::Open(options_);
    if (!window_) return false;
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->IsValid()) {
        LogError("window: the renderer's shaders do not build on this GL");
        return false;
    }
    services_ = std::make_unique<SdlPlatformServices>(*window_, options_.mobile, options_.safeAreaInsets);
    events_ = std::make_unique<SdlEventTranslator>(options_.mobile, options_.scriptedPointer);
    // The translator needs the sizes before the first event reaches it.
    events_->SetSizes(window_->WindowSize(), window_->DrawableSize());
    audio_ = std::make_unique<MixerAudioBackend>();

    world.SetPlatform(services_.get());
    world.Get<AudioSystem>().SetBackend(audio_.get());
    Input& input = world.input();
    input.SetSimulateTouchWithMouse(options_.mobile);
    input.touchSupported = options_.mobile || SDL_GetNumTouchDevices() > 0;
    input.mousePresent = true;
    return true;
}

void WindowHost::SetBackgrounded(bool on) {
    // Repeated signals stop here, so audio is switched and the change logged once per transition.
    if (backgrounded_ == on) return;
    backgrounded_ = on;
    if (audio_) audio_->SetBackgrounded(on);
    Log(on ? "window: in the background; game time and sound stop" : "window: back; game time and sound resume");
}

// Sleeps on the event queue until the window returns or the user quits; false means quit. Signals
// such as Resized fall to the default branch, which is why the sizes are read again at the end.
bool WindowHost::WaitInBackground(World& world) {
    while (backgrounded_ && !quit_) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kBackgroundPollMs) == 0) continue;
        // The wait has already taken one event off the queue, so it is translated before polling
        // for the rest.
        do {
            switch (events_->Translate(event, world.input())) {
                case WindowSignal::Quit:
                    quit_ = true;
                    break;
                case WindowSignal::Foreground:
                    SetBackgrounded(false);
                    break;
                default:
                    break;
            }
        } while (SDL_PollEvent(&event) != 0);
    }
    // The time away is no frame's time, and the window may have changed size meanwhile.
    pacer_.Reset();
    events_->SetSizes(window_->WindowSize(), window_->DrawableSize());
    return !quit_;
}

// The host's own rate wins, then the world's, then the display's. With vsync on and no rate
// requested the result is 0, meaning no target, and callers must check for that before dividing.
int WindowHost::TargetFrameRate(const World& world) const {
    if (fps_) return *fps_;
    return world.time.targetFrameRate > 0 ? world.time.targetFrameRate
           : window_->vsync()             ? 0
           : window_->RefreshRate() > 0   ? window_->RefreshRate()
                                          : kFallbackFrameRate;
}

// Returns false when the loop should end: no window, or a quit seen here or while in the
// background.
bool WindowHost::BeginFrame(World& world) {
    if (!window_) return false;
    const int target = TargetFrameRate(world);
    const float measured = pacer_.WaitForNextFrame(target);
    overlay_.AddFrame(measured);

    // Set before the events are read, so this frame's mouse movement is translated under the
    // current lock state.
    events_->SetMouseLocked(services_->CursorLocked());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Key repeats are skipped, or holding F3 would make the overlay flicker. The key still
        // goes on to the game's input.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && event.key.repeat == 0) overlay_.Toggle();
        switch (events_->Translate(event, world.input())) {
            case WindowSignal::Quit:
                quit_ = true;
                break;
            case WindowSignal::Background:
                SetBackgrounded(true);
                break;
            case WindowSignal::Foreground:
                SetBackgrounded(false);
                break;
            case WindowSignal::Resized:
                events_->SetSizes(window_->WindowSize(), window_->DrawableSize());
                break;
            case WindowSignal::None:
                break;
        }
    }
    if (quit_) return false;
    // A minimised window counts as background even if no such signal came. Setting the state first
    // matters, because WaitInBackground loops only while it is set.
    if (backgrounded_ || window_->IsMinimised()) {
        SetBackgrounded(true);
        if (!WaitInBackground(world)) return false;
        pacer_.WaitForNextFrame(target);
        // The first frame back takes a nominal step instead of a measured one: 1/60 s at a target
        // of 60, or 0 when there is no target.
        frameSeconds_ = fixedFrameSeconds_.value_or(target > 0 ? 1.0f / static_cast<float>(target) : 0.0f);
        return true;
    }
    // A fixed step replaces the measured time for the game only; the overlay was already given the
    // real one.
    frameSeconds_ = fixedFrameSeconds_.value_or(measured);
    return true;
}

void WindowHost::Draw(World& world) {
    if (!renderer_ || !window_) return;
    renderer_->Render(world, window_->DrawableSize());
}

void WindowHost::EndFrame(World& world) {
    // Nothing is drawn or swapped while in the background.
    if (!window_ || backgrounded_) return;
    Draw(world);
    // Not in screenshots: it shows the machine, not the game.
    if (renderer_) overlay_.Draw(window_->DrawableSize(), renderer_->gpu());
    window_->Swap();
}

bool WindowHost::Screenshot(World& world, const std::filesystem::path& file) {
    if (!window_) {
        LogError(fmt::format("screenshot: no window to take {} from", file.string()));
        return false;
    }
    // Draws the world afresh and reads it before any swap, since the back buffer's contents are
    // undefined after one.
    Draw(world);
    const glm::ivec2 size = window_->DrawableSize();
    if (!WritePng(file, gl::ReadBackBuffer(size.x, size.y))) return false;
    Log(fmt::format("screenshot: {} ({}x{})", file.string(), size.x, size.y));
    return true;
}

void WindowHost::Close(World& world) {
    // The world may have no audio system, hence TryGet. It must let go of the backend before
    // audio_ is reset, or it would keep a dangling pointer.
    if (auto* audio = world.TryGet<AudioSystem>()) audio->SetBackend(nullptr);
    world.SetPlatform(nullptr);
    overlay_.ReleaseGl();
    renderer_.reset();
    audio_.reset();
}

// Only gathers settings; no window exists until Open is called. Bad insets in the environment
// variable are reported and don't stop the start.
std::unique_ptr<FrameHost> MakeWindowHost(const HostOptions& options) {
    WindowOptions window;
    window.width = options.window.x;
    window.height = options.window.y;
    window.fullscreen = options.fullscreen;
    window.mobile = options.mobile;
    window.scriptedPointer = options.scriptedPointer;
    if (const char* safeArea = std::getenv("SPN_SAFE_AREA")) {
        if (ParseSafeAreaInsets(safeArea, window.safeAreaInsets))
            Log(fmt::format("window: safe area insets {} (left, top, right, bottom)", safeArea));
        else
            LogWarning(
                fmt::format("SPN_SAFE_AREA=\"{}\": expected left,top,right,bottom in pixels; ignored", safeArea));
    }
    return std::make_unique<WindowHost>(window, options.frameTime, options.fps);
}

}  // namespace spn
