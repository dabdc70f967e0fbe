#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/render/Bounds.hpp"

namespace spn {

class Camera;

// What one camera sees this frame, worked out once for every pass that draws for it.
struct CameraView {
    const Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::ivec4 viewport{0};             // pixels: x, y, width, height
    std::array<glm::vec4, 6> planes{};  // frustum planes, inside where dot(plane, (p,1)) >= 0

    static CameraView Of(const Camera& camera);
    // Whether any of the box may be inside the view (a conservative test).
    bool MaySee(const Bounds& bounds) const;
    // Whether an object on `layer` with these bounds is drawn: mask, layer distance, frustum.
    bool Draws(int layer, const Bounds& bounds) const;
    float Depth(const glm::vec3& worldPoint) const { return glm::dot(worldPoint - position, forward); }
};

}  // namespace spn
