#pragma once
#include <array>

#include "engine/physics/Collider.hpp"
#include "engine/reflect/EnumNames.hpp"

namespace spn {

// The local axis a capsule runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

constexpr auto EnumNames(CapsuleDirection) {
    return std::to_array<EnumName<CapsuleDirection>>(
        {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
}

// A capsule around `center` (local space): `height` from end to end along `direction`,
// `radius` round it. The height scales with that axis of the object's scale, the radius with
// the larger of the other two; a height below two radii makes a ball.
class CapsuleCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    ColliderShape Shape() const override;
};

}  // namespace spn
