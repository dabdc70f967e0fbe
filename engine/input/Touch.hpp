#pragma once
#include <glm/vec2.hpp>

namespace spn {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as a frame sees it. Positions are screen pixels, bottom-left origin, y up.
struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    float deltaTime = 0.0f;         // seconds since this touch last changed before this frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace spn
