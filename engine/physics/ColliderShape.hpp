#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace spn {

class Mesh;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's local space, before the object's scale. The physics
// world builds its own shape from this and rebuilds it whenever the description changes.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};     // box
    float radius = 0.5f;      // sphere, capsule
    float height = 2.0f;      // capsule, end to end
    int axis = 1;             // capsule: 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool convex = false;

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace spn
