#pragma once
#include <string>

namespace spn {

// How the desktop window opens. The app fills it from its flags.
struct WindowOptions {
    std::string title = "Spannerfield";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;        // where the driver offers it; pacing to the target rate happens anyway
    bool mobile = false;      // behave as the phone: mouse presses become touches, the mobile flag is set
};

}  // namespace spn
