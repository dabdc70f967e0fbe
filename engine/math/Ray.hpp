#pragma once
#include <glm/glm.hpp>

namespace spn {

// A half-line: an origin and a unit direction. Camera picking, physics ray casts and
// look tests all speak this type.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalised; a zero direction becomes +Z so a ray always points somewhere.
    Ray(const glm::vec3& from, const glm::vec3& towards)
        : origin(from), direction(glm::dot(towards, towards) > 0.0f ? glm::normalize(towards) : glm::vec3(0, 0, 1)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace spn
