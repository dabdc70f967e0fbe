/*
 * Resolves a hit to its body or transform on demand through the collider reference, so both
 * answers are null once that reference yields no collider.
 */
#include "engine/physics/RaycastHit.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace spn {

Rigidbody* RaycastHit::rigidbody() const {
    const Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return &body->transform();
    const Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

}  // namespace spn
