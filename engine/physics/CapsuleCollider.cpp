/*
 * Hands the capsule's local measures to physics as a ColliderShape, unscaled, and registers them
 * beside the inherited fields.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = center;
    shape.radius = radius;
    shape.height = height;
    // The enumerator values double as axis indices, 0 to 2, so they must not be renumbered.
    shape.axis = static_cast<int>(direction);
    return shape;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::CapsuleCollider, [](spn::TypeBuilder<spn::CapsuleCollider>& t) {
    t.Inherit<spn::Collider>();
    t.Field("center", &spn::CapsuleCollider::center);
    t.Field("radius", &spn::CapsuleCollider::radius);
    t.Field("height", &spn::CapsuleCollider::height);
    t.Field("direction", &spn::CapsuleCollider::direction);
})
