#pragma once
#include <optional>

#include <glm/vec2.hpp>

namespace spn {

// What a frame host takes of the command line.
struct HostOptions {
    glm::ivec2 window{1280, 720};  // pixels
    bool fullscreen = false;
    bool mobile = false;  // behave as a phone: presses become touches, the mobile flag is set
    // Seconds every frame stands for; none: measured in a window, the headless default otherwise.
    std::optional<float> frameTime;
};

}  // namespace spn
