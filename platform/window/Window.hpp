#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "platform/window/WindowOptions.hpp"

struct SDL_Window;

namespace spn {

// The SDL window and its OpenGL context: 3.3 core, or GLES 3.0 where that is all there is.
// Made once per run; SDL's video system lives as long as it does.
class Window {
public:
    // Null (with the reason logged) when there is no display or no suitable GL.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    // Framebuffer pixels (what the renderer draws and screenshots read).
    glm::ivec2 DrawableSize() const;
    // Window coordinates that SDL's events use; equals the drawable size unless high-DPI.
    glm::ivec2 WindowSize() const;
    bool IsMinimised() const;
    bool vsync() const { return vsync_; }
    // The display's refresh rate in Hz, 0 when unknown.
    int RefreshRate() const;
    void SetFullscreen(bool on);
    void Swap();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace spn
