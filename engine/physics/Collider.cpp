/*
 * Enters the collider in the physics world while it is enabled, and finds the body it moves with.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

void Collider::OnEnable() { world().Get<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    // Unlike OnEnable, this accepts a world that has no PhysicsWorld.
    if (auto* physics = world().TryGet<PhysicsWorld>()) physics->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so the nearest body wins; an inactive one is passed
    // over and the search goes on upwards.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        for (const auto& component : t->gameObject().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Collider, [](spn::TypeBuilder<spn::Collider>& t) {
    t.Field("isTrigger", &spn::Collider::isTrigger);
})
