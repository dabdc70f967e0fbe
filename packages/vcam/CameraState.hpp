#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "packages/vcam/LensSettings.hpp"

namespace spn {

// Where a virtual camera wants the rendering camera, and with which lens.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;
};

// The view part-way from a to b: t = 0 is a, 1 is b (clamped).
CameraState MixStates(const CameraState& a, const CameraState& b, float t);

}  // namespace spn
