#include "platform/window/SdlPlatformServices.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/log/Log.hpp"
#include "platform/window/Window.hpp"

namespace spn {

SdlPlatformServices::SdlPlatformServices(const Window& window, bool mobile, glm::vec4 safeAreaInsets)
    : window_(window), mobile_(mobile), insets_(safeAreaInsets) {}

void SdlPlatformServices::OpenURL(const std::string& address) {
    // The system's handler, never a shell: the address is data, not a command line.
    if (address.empty()) {
        LogWarning("platform: asked to open an empty address");
        return;
    }
    Log("platform: open " + address);
    if (SDL_OpenURL(address.c_str()) != 0)
        LogWarning(fmt::format("platform: cannot open {}: {}", address, SDL_GetError()));
}

void SdlPlatformServices::SetKeepDisplayAwake(bool awake) {
    keepAwake_ = awake;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

glm::ivec2 SdlPlatformServices::ScreenSize() const { return window_.DrawableSize(); }

float SdlPlatformServices::ScreenDpi() const {
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_.handle());
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f) return 96.0f;
    // Framebuffer pixels per inch: a high-DPI drawable packs more pixels than window points.
    const glm::ivec2 points = window_.WindowSize();
    const glm::ivec2 pixels = window_.DrawableSize();
    if (points.x > 0 && pixels.x > points.x) dpi *= static_cast<float>(pixels.x) / static_cast<float>(points.x);
    return dpi;
}

glm::vec4 SdlPlatformServices::SafeArea() const {
    const glm::vec2 size(ScreenSize());
    const float left = insets_.x, top = insets_.y, right = insets_.z, bottom = insets_.w;
    // Insets that leave nothing would hide the UI: the whole screen then.
    if (left + right >= size.x || top + bottom >= size.y) return {0.0f, 0.0f, size.x, size.y};
    return {left, bottom, size.x - left - right, size.y - top - bottom};
}

void SdlPlatformServices::SetAudioPaused(bool paused) { audioPaused_ = paused; }

void SdlPlatformServices::SetCursorLocked(bool locked) {
    // Asked every frame by the components that hold it; only a change goes to SDL.
    if (locked == cursorLocked_) return;
    if (locked) SDL_GetMouseState(&lockedAt_.x, &lockedAt_.y);
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) {
        if (!warnedCursor_)
            LogWarning(fmt::format("platform: cannot {} the cursor: {}", locked ? "lock" : "free", SDL_GetError()));
        warnedCursor_ = true;
        return;
    }
    cursorLocked_ = locked;
    // Back where it was hidden, which is where the game's pointer stayed meanwhile.
    if (!locked) SDL_WarpMouseInWindow(window_.handle(), lockedAt_.x, lockedAt_.y);
}

}  // namespace spn
