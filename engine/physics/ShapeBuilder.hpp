#pragma once
// Bullet shapes from collider descriptions. Internal to the physics module.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/ColliderShape.hpp"

namespace spn {

// A Bullet shape with whatever it points into (triangle arrays) and where it sits relative
// to the collider's object, scale included.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner;               // the unscaled mesh under a scaled one
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btVector3 offset{0, 0, 0};  // scaled centre, in the object's rotation frame
    float volume = 0.0f;        // for the centre of mass of compound bodies
    bool concave = false;

    explicit operator bool() const { return shape != nullptr; }
};

// Builds the shape for `desc` under `scale` (the object's lossy scale). A mesh becomes its
// convex hull when desc.convex or forceConvex. Returns an empty result (and says why in
// `error`) when there is nothing to build, such as a mesh collider without a mesh.
BuiltShape BuildShape(const ColliderShape& desc, const glm::vec3& scale, bool forceConvex, std::string* error);

}  // namespace spn
