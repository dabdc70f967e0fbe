#pragma once
#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"

namespace spn {

// The triangles of a mesh (local space, scaled with the object). Rays hit only the front of
// a triangle. A body that moves under physics needs a convex shape: with `convex` set, or on
// a non-kinematic Rigidbody, the collider is the convex hull of the mesh's vertices. Code that
// edits the mesh calls Mesh::MarkChanged and the collider rebuilds at the next step.
class MeshCollider final : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    ColliderShape Shape() const override;
};

}  // namespace spn
