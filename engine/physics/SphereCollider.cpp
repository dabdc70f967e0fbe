/*
 * Hands a ball's centre and radius to the physics module as a plain, unscaled description, and
 * registers both fields, along with the Collider base, for reflection.
 */
#include "engine/physics/SphereCollider.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn {

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::SphereCollider, [](spn::TypeBuilder<spn::SphereCollider>& t) {
    t.Inherit<spn::Collider>();
    t.Field("center", &spn::SphereCollider::center);
    t.Field("radius", &spn::SphereCollider::radius);
})
