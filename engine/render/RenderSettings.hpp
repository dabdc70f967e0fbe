/*
 * Holds the ambient and fog values that SceneLighting::Of reads from the world, leaving out both
 * colours' alpha.
 */
#pragma once
#include <glm/glm.hpp>

namespace spn {

// Scene-wide look: `world.Get<RenderSettings>()`.
struct RenderSettings {
    glm::vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
};

}  // namespace spn
