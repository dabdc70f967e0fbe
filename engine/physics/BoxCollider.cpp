/*
 * Hands the box's local centre and size to physics as a ColliderShape, leaving the object's scale
 * out, and registers both beside the inherited collider fields.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn {

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.size = size;
    return shape;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::BoxCollider, [](spn::TypeBuilder<spn::BoxCollider>& t) {
    t.Inherit<spn::Collider>();
    t.Field("center", &spn::BoxCollider::center);
    t.Field("size", &spn::BoxCollider::size);
})
