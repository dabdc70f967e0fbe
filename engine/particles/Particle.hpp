#pragma once
#include <glm/glm.hpp>

namespace spn {

// One live particle. Position and velocity are in the system's simulation space (see
// ParticleSystem::simulationSpace).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    glm::vec4 color{1.0f};  // current colour (start colour, alpha faded when fadeOut is set)
    float startSize = 1.0f;
    float size = 1.0f;           // current size
    float rotation = 0.0f;       // degrees, about the view axis of a billboard
    float startLifetime = 1.0f;  // seconds
    float age = 0.0f;            // seconds lived; the particle dies when it reaches startLifetime

    float remainingLifetime() const { return startLifetime - age; }
    float normalizedAge() const { return startLifetime > 0.0f ? age / startLifetime : 1.0f; }
};

}  // namespace spn
