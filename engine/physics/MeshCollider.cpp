/*
 * Turns the component's fields into the plain shape description that the physics world compares,
 * and registers those fields by name for the type registry.
 */
#include "engine/physics/MeshCollider.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn {

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ShapeKind::Mesh;
    shape.mesh = sharedMesh.get();
    // The version stands in for the mesh's contents, so an edit in place still makes the
    // description differ.
    shape.meshVersion = sharedMesh ? sharedMesh->version : 0;
    shape.convex = convex;
    return shape;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::MeshCollider, [](spn::TypeBuilder<spn::MeshCollider>& t) {
    t.Inherit<spn::Collider>();
    t.Field("sharedMesh", &spn::MeshCollider::sharedMesh);
    t.Field("convex", &spn::MeshCollider::convex);
})
