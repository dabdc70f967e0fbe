#pragma once
#include "engine/core/Component.hpp"
#include "engine/physics/ColliderShape.hpp"

namespace spn {

class Rigidbody;
struct ColliderSlot;

// Base of the shapes that take part in physics. A collider belongs to the first on Rigidbody
// on its object or a parent; without one it is static and follows its transform when code
// or parents move it. Its layer is its object's layer. A trigger does not collide: it reports
// the colliders that enter and leave it to the components of both objects
// (Component::OnTriggerEnter / OnTriggerExit), after the physics step that found them.
// Turning a collider off (disabling it, deactivating or destroying its object) ends its
// contacts at once, with an exit for each.
class Collider : public Component {
public:
    bool isTrigger = false;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // The shape in local space; the physics world rebuilds its copy when this changes.
    virtual ColliderShape Shape() const = 0;

private:
    friend class PhysicsWorld;
    ColliderSlot* slot_ = nullptr;
};

}  // namespace spn
