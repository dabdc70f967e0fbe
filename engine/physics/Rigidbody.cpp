/*
 * Gives game code one interface to a body whether or not it is being simulated. While a dynamic
 * body is in the simulation, velocities are read from and written to Bullet; otherwise they are
 * held in the component's own fields, and a kinematic body reports the velocities kept in its
 * slot. Move targets and the Force and Acceleration modes are only recorded here for PhysicsWorld
 * to use at its next step, while impulses and velocity changes reach a simulated body at once.
 */
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/PhysicsPose.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

namespace {

// The simulated body when this one is dynamic and in the simulation.
btRigidBody* Simulated(BodySlot* slot) { return slot && !slot->kinematic ? slot->body.get() : nullptr; }
}  // namespace

void Rigidbody::OnEnable() { world().Get<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (auto* physics = world().TryGet<PhysicsWorld>()) physics->RemoveBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
    // Must come before the Simulated test, which gives null for a kinematic slot and would let the
    // held velocity_ be returned instead.
    if (slot_ && slot_->kinematic) return slot_->kinematicVelocity;
    if (btRigidBody* body = Simulated(slot_)) return ToGlm(body->getLinearVelocity());
    return velocity_;
}

// Frozen axes are masked at the next step, after any change of constraints made alongside
// (lifting a freeze and setting the speed along that axis work in either order).
void Rigidbody::SetVelocity(const glm::vec3& value) {
    if (btRigidBody* body = Simulated(slot_)) {
        body->setLinearVelocity(ToBullet(value));
        // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay
        // where it is.
        body->activate(true);
    } else {
        velocity_ = value;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (slot_ && slot_->kinematic) return slot_->kinematicAngularVelocity;
    if (btRigidBody* body = Simulated(slot_)) return ToGlm(body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    if (btRigidBody* body = Simulated(slot_)) {
        body->setAngularVelocity(ToBullet(value));
        body->activate(true);
    } else {
        angularVelocity_ = value;
    }
}

glm::vec3 Rigidbody::position() const { return transform().Position(); }
glm::quat Rigidbody::rotation() const { return transform().Rotation(); }

void Rigidbody::SetPosition(const glm::vec3& value) {
    transform().SetPosition(value);
    // The transform is written first and its resulting world pose is handed on, so body and
    // transform agree without waiting for a sync. A kinematic body gets only the transform change.
    if (slot_ && slot_->body && !slot_->kinematic) {
        world().Get<PhysicsWorld>().TeleportBody(*slot_, transform().Position(), transform().Rotation());
    }
}

void Rigidbody::SetRotation(const glm::quat& value) {
    transform().SetRotation(value);
    if (slot_ && slot_->body && !slot_->kinematic) {
        world().Get<PhysicsWorld>().TeleportBody(*slot_, transform().Position(), transform().Rotation());
    }
}

// Only stores the target: a second call before the step replaces the first, whereas forces add up.
void Rigidbody::MovePosition(const glm::vec3& target) { moveTarget_ = target; }
void Rigidbody::MoveRotation(const glm::quat& target) { rotateTarget_ = glm::normalize(target); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Both flags count, because isKinematic can be changed by code before the slot has caught up
    // with it.
    if (isKinematic || (slot_ && slot_->kinematic)) return;
    btRigidBody* body = Simulated(slot_);
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; return;
        case ForceMode::Acceleration: pendingAcceleration_ += force; return;
        case ForceMode::Impulse:
            // An impulse changes speed by impulse over mass: 10 newton seconds on 2 kg adds 5 m/s.
            // Without a body the mass setting is used, and the minimum keeps a mass of zero from
            // dividing by zero.
            if (body) SetVelocity(velocity() + force * body->getInvMass());
            else velocity_ += force / std::max(mass, kMinMass);
            return;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); return;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic || (slot_ && slot_->kinematic)) return;
    btRigidBody* body = Simulated(slot_);
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; return;
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; return;
        case ForceMode::Impulse:
            // Resistance to turning differs by axis and orientation, so the world-space inverse
            // inertia tensor takes the place of the inverse mass.
            if (body) SetAngularVelocity(angularVelocity() + ToGlm(body->getInvInertiaTensorWorld() * ToBullet(torque)));
            else pendingAngularImpulse_ += torque;
            return;
        case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + torque); return;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm crossed with the force gives the torque: 10 N along +Z applied 2 m to the +X
    // side gives -20 about Y. A force through the centre gives none.
    AddTorque(glm::cross(point - worldCenterOfMass(), force), mode);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* body = Simulated(slot_)) return ToGlm(body->getCenterOfMassPosition());
    return transform().Position();
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = Simulated(slot_)) {
        // Speeds are cleared so that the body does not resume its old motion when it wakes.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Simulated(slot_)) body->activate(true);
}

// Also false for a kinematic body or one outside the simulation.
bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = Simulated(slot_);
    return body != nullptr && !body->isActive();
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Rigidbody, [](spn::TypeBuilder<spn::Rigidbody>& t) {
    using spn::Rigidbody;
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("constraints", &Rigidbody::constraints);
    // Through the setter, a value given before the body exists is held in velocity_, and one given
    // later goes to the simulated body.
    t.Field("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity);
    t.Field("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity);
    t.Operation("Sleep", &Rigidbody::Sleep);
    t.Operation("WakeUp", &Rigidbody::WakeUp);
})
