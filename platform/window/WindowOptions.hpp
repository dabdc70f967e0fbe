#pragma once
#include <string>

#include <glm/vec4.hpp>

namespace spn {

// How the desktop window opens. The app fills it from its flags.
struct WindowOptions {
    std::string title = "Spannerfield";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;      // where the driver offers it; pacing to the target rate happens anyway
    bool glesOnly = false;  // only OpenGL ES 3.0, as on a phone (keeps the shaders to what phones take)
    bool mobile = false;    // behave as the phone: mouse presses become touches, the mobile flag is set
    // A script drives the pointer: the real mouse and fingers move nothing, keys and closing still work.
    bool scriptedPointer = false;
    // What a notch or rounded corners take from each edge, in pixels: left, top, right, bottom.
    // Canvases lay out inside the rest; the 3D view still fills the window.
    glm::vec4 safeAreaInsets{0.0f};
};

// Safe-area insets from text "left,top,right,bottom" (pixels), as SPN_SAFE_AREA gives them;
// false when the text is not four numbers of 0 or more.
bool ParseSafeAreaInsets(const std::string& text, glm::vec4& insets);

}  // namespace spn
