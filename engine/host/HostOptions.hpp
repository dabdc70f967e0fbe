#pragma once
#include <optional>

#include <glm/vec2.hpp>

namespace spn {

// What a frame host takes of the command line.
struct HostOptions {
    glm::ivec2 window{1280, 720};  // pixels
    bool fullscreen = false;
    bool mobile = false;  // behave as a phone: presses become touches, the mobile flag is set
    // A script drives the pointer, so the device's mouse and fingers must not move it.
    bool scriptedPointer = false;
    // Seconds every frame stands for; none: measured in a window, the headless default otherwise.
    std::optional<float> frameTime;
    // Frames per second a window is held to, over what the game asks (0: uncapped, no vsync);
    // none: the game's target rate, else the display's.
    std::optional<int> fps;
};

}  // namespace spn
