/*
 * Opens an SDL window together with an OpenGL context, and wraps the queries and calls made on it
 * afterwards. Open is the only way to get a Window: it starts SDL's video system, tries a list of
 * context kinds until one works, makes that context current and sets the swap interval. The
 * methods then pass straight to SDL using the handles stored there, and the destructor undoes the
 * setup in reverse.
 */
#include "platform/window/Window.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/log/Log.hpp"
#include "platform/gl/Gl.hpp"

namespace spn {

namespace {

// One kind of GL context to try; the label appears only in log messages.
struct ContextRequest {
    int profile;
    int major;
    int minor;
    const char* label;
};

// Must run before SDL_CreateWindow, because SDL uses the attributes to choose the window's pixel
// format as well as the context. The reset clears whatever an earlier attempt set.
void RequestAttributes(const ContextRequest& request) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    // The game keeps the display awake itself when it asks to; SDL's default would do it always.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(fmt::format("window: no video system: {}", SDL_GetError()));
        return nullptr;
    }
    const ContextRequest requests[] = {
        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
        {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    };
    // High-DPI is allowed, so the framebuffer can be larger than the window size asked for; this
    // is why DrawableSize and WindowSize are separate.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each dimension falls back on its own: 0x600 opens as 1280x600.
    const int width = options.width > 0 ? options.width : 1280;
    const int height = options.height > 0 ? options.height : 720;

    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Window> window(new Window());
    // Desktop GL is preferred and ES is the fallback. The window is made anew for each attempt,
    // since the attributes it was created with belong to one kind of context.
    for (const ContextRequest& request : requests) {
        if (options.glesOnly && request.profile != SDL_GL_CONTEXT_PROFILE_ES) continue;
        RequestAttributes(request);
        window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                           height, flags);
        if (!window->window_) {
            LogWarning(fmt::format("window: cannot open a {} window: {}", request.label, SDL_GetError()));
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_) break;
        LogWarning(fmt::format("window: no {} context: {}", request.label, SDL_GetError()));
        SDL_DestroyWindow(window->window_);
        // Cleared so that the destructor does not destroy the same window a second time when this
        // was the last attempt.
        window->window_ = nullptr;
    }
    if (!window->context_) {
        LogError("window: no usable OpenGL context (3.3 core or ES 3.0)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // vsync_ records what the driver accepted, not what was asked for: it stays false if both
    // intervals are refused.
    if (options.vsync) {
        // Adaptive sync first (late frames tear instead of halving the rate), then plain.
        window->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // glGetString needs a current context, so this comes after SDL_GL_MakeCurrent. The size logged
    // is the one requested; a fullscreen window may differ.
    Log(fmt::format("window: {}x{}, {} ({}), vsync {}", width, height,
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), window->vsync_ ? "on" : "off"));
    return window;
}

// The context goes before the window it was created for, and both before the video system that
// owns them.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The zeros stand if SDL leaves the values unset.
glm::ivec2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::WindowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool Window::IsMinimised() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

// The display is looked up on each call, so the answer follows a window dragged to another
// monitor. SDL also uses 0 for an unspecified rate, so callers need a single check.
int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Desktop fullscreen covers the screen at its current mode instead of switching resolution, so the
// drawable size can change with it.
void Window::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// With vsync on, this call may block until the display is ready for the next frame.
void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace spn
