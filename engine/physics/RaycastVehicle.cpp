/*
 * Connects the vehicle component to the physics world: enabling registers it, disabling takes it
 * out, and the two queries report on its motion. Engine force, brake and steering are only stored
 * on the component, for PhysicsWorld to pick up when it steps.
 */
#include "engine/physics/RaycastVehicle.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

void VehicleWheel::Describe(RecordBuilder<VehicleWheel>& r) {
    r.Field("wheel", &VehicleWheel::wheel);
    r.Field("radius", &VehicleWheel::radius);
    r.Field("steered", &VehicleWheel::steered);
    r.Field("powered", &VehicleWheel::powered);
}

void RaycastVehicle::OnEnable() { world().Get<PhysicsWorld>().AddVehicle(*this); }

void RaycastVehicle::OnDisable() {
    // A world that has no PhysicsWorld leaves nothing to unregister from, so disabling then does
    // nothing.
    if (auto* physics = world().TryGet<PhysicsWorld>()) physics->RemoveVehicle(*this);
}

// Projects the world velocity onto the forward axis, so sideways sliding is left out: 3 m/s
// forward with 4 m/s sideways gives 3, not 5.
float RaycastVehicle::ForwardSpeed() const {
    const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    return body ? glm::dot(body->velocity(), transform().Forward()) : 0.0f;
}

int RaycastVehicle::WheelsOnGround() const { return slot_ ? slot_->wheelsOnGround : 0; }

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::RaycastVehicle, [](spn::TypeBuilder<spn::RaycastVehicle>& t) {
    using spn::RaycastVehicle;
    t.Field("wheels", &RaycastVehicle::wheels);
    t.Field("suspensionRestLength", &RaycastVehicle::suspensionRestLength);
    t.Field("suspensionStiffness", &RaycastVehicle::suspensionStiffness);
    t.Field("suspensionCompression", &RaycastVehicle::suspensionCompression);
    t.Field("suspensionRelaxation", &RaycastVehicle::suspensionRelaxation);
    t.Field("frictionSlip", &RaycastVehicle::frictionSlip);
    t.Field("rollInfluence", &RaycastVehicle::rollInfluence);
    t.Field("groundMask", &RaycastVehicle::groundMask);
    // These three go through accessors because the fields behind them are private.
    t.Field("engineForce", &RaycastVehicle::engineForce, &RaycastVehicle::SetEngineForce);
    t.Field("brake", &RaycastVehicle::brake, &RaycastVehicle::SetBrake);
    t.Field("steering", &RaycastVehicle::steering, &RaycastVehicle::SetSteering);
})
