#pragma once
#include "engine/physics/Collider.hpp"

namespace spn {

// A ball around `center` (local space); the radius scales with the largest axis of the
// object's scale, so the ball stays round.
class SphereCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    ColliderShape Shape() const override;
};

}  // namespace spn
