#pragma once
#include "engine/physics/Collider.hpp"

namespace spn {

// A box around `center` (local space), `size` long on each local axis, scaled with the object.
class BoxCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    ColliderShape Shape() const override;
};

}  // namespace spn
