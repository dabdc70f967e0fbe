#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"

namespace spn {

class Collider;
class Rigidbody;
class Transform;

// What a ray cast found: the point on the collider's surface, the surface normal there,
// and how far along the ray it lies.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;
    // Index of the triangle hit on a mesh collider; -1 for other shapes.
    int triangleIndex = -1;

    // The body the collider belongs to (on its object or a parent), or null.
    Rigidbody* rigidbody() const;
    // The transform of that body when there is one, else the collider's own transform.
    Transform* transform() const;
};

}  // namespace spn
