// Moving bodies: teleports, forces and drag before a step, poses written back after it.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsPose.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace spn {

namespace {

// to * conjugate(from) is the world-space turn that leads from one rotation to the other; the
// result is its axis times the angle per second. A quarter turn about y in 0.02 s gives 1.571 /
// 0.02, about 78.5 rad/s along y. `seconds` must not be zero.
glm::vec3 AngularVelocityBetween(const glm::quat& from, const glm::quat& to, float seconds) {
    glm::quat delta = glm::normalize(to * glm::conjugate(from));
    // q and -q are the same rotation, and the one with w >= 0 describes the shorter way round. A w
    // of -0.7071 would otherwise read as 270 degrees instead of 90.
    if (delta.w < 0.0f) delta = -delta;
    // Rounding can leave w just above 1, where acos gives NaN.
    const float angle = 2.0f * std::acos(std::min(delta.w, 1.0f));
    // With almost no turn the sine below is near zero and the axis has no meaning.
    if (angle < 1e-6f) return glm::vec3(0.0f);
    const glm::vec3 axis = glm::vec3(delta.x, delta.y, delta.z) / std::sin(angle * 0.5f);
    return axis * (angle / seconds);
}

}  // namespace

// Needs an existing Bullet body and leaves its velocity alone. The bounds are updated at once, so
// a ray cast before the next step finds the body at its new place. Recording the pose keeps
// SyncPoses from taking the same move for a new one.
void PhysicsWorld::TeleportBody(BodySlot& b, const glm::vec3& position, const glm::quat& rotation) {
    const btTransform place = Place(position, rotation, ToBullet(b.centerOfMass));
    b.body->setWorldTransform(place);
    b.body->setInterpolationWorldTransform(place);
    b.body->activate(true);
    dynamics_->updateSingleAabb(b.body.get());
    b.position = position;
    b.rotation = rotation;
}

void PhysicsWorld::ApplyPendingMotion(float seconds) {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rigidbody;
        const glm::vec3 force = rb.pendingForce_, acceleration = rb.pendingAcceleration_;
        const glm::vec3 torque = rb.pendingTorque_, angularAcceleration = rb.pendingAngularAcceleration_;
        // Cleared before any of the early exits below, so what was gathered counts for one step at
        // most, even when the body is kinematic or has no Bullet body yet.
        rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingTorque_ = rb.pendingAngularAcceleration_ = glm::vec3(0.0f);

        if (b.kinematic) {
            b.kinematicVelocity = glm::vec3(0.0f);
            b.kinematicAngularVelocity = glm::vec3(0.0f);
            // The targets stay set on this path: WriteBack needs them after the step to move the
            // transform, and clears them there.
            if (!rb.moveTarget_ && !rb.rotateTarget_) continue;
            const glm::vec3 targetPosition = rb.moveTarget_.value_or(b.position);
            const glm::quat targetRotation = rb.rotateTarget_.value_or(b.rotation);
            // Each part travels to its place on the moved body; Bullet derives the velocity.
            for (ColliderSlot* s : b.parts) {
                if (s->mode != SlotMode::Kinematic || !s->object) continue;
                glm::vec3 relPosition;
                glm::quat relRotation;
                // Worked out from local values because the transforms still hold the old pose
                // until WriteBack runs.
                RelativePose(rb.transform(), s->collider->transform(), relPosition, relRotation);
                s->motion->setWorldTransform(Place(targetPosition + targetRotation * relPosition,
                                                   targetRotation * relRotation, s->built.offset));
            }
            b.kinematicVelocity = (targetPosition - b.position) / seconds;
            b.kinematicAngularVelocity = AngularVelocityBetween(b.rotation, targetRotation, seconds);
            continue;
        }
        if (!b.body) continue;
        btRigidBody& body = *b.body;
        // A dynamic body jumps to its target instead of sweeping there, so the target is used up
        // here and not in WriteBack.
        if (rb.moveTarget_ || rb.rotateTarget_) {
            TeleportBody(b, rb.moveTarget_.value_or(b.position), rb.rotateTarget_.value_or(b.rotation));
            rb.moveTarget_.reset();
            rb.rotateTarget_.reset();
        }
        // Force is divided by mass and acceleration is not. With mass 2, force 10 and a step of
        // 0.02 s, the change is 10 * 0.5 * 0.02 = 0.1.
        const glm::vec3 dv = (force * body.getInvMass() + acceleration) * seconds;
        const glm::vec3 dw = (ToGlm(body.getInvInertiaTensorWorld() * ToBullet(torque)) + angularAcceleration) * seconds;
        // Only a real push wakes the body. One that sleeps without a push is skipped, and its
        // velocities are left as they are.
        if (dv != glm::vec3(0.0f) || dw != glm::vec3(0.0f)) body.activate(true);
        if (!body.isActive()) continue;
        glm::vec3 v = ToGlm(body.getLinearVelocity()) + dv;
        glm::vec3 w = ToGlm(body.getAngularVelocity()) + dw;
        // Dividing keeps the direction of travel however strong the drag is. With drag 100 and a
        // step of 0.02 s, v becomes v / 3, where multiplying by 1 - drag * seconds would turn it
        // into -v.
        if (rb.drag > 0.0f) v /= 1.0f + rb.drag * seconds;
        if (rb.angularDrag > 0.0f) w /= 1.0f + rb.angularDrag * seconds;
        // The velocities are set directly, so the factors are applied by hand here; otherwise a
        // push would move a frozen axis.
        body.setLinearVelocity(ToBullet(v) * body.getLinearFactor());
        body.setAngularVelocity(ToBullet(w) * body.getAngularFactor());
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rigidbody;
        Transform& t = rb.transform();
        if (b.kinematic) {
            if (!rb.moveTarget_ && !rb.rotateTarget_) continue;
            t.SetPositionAndRotation(rb.moveTarget_.value_or(b.position), rb.rotateTarget_.value_or(b.rotation));
            rb.moveTarget_.reset();
            rb.rotateTarget_.reset();
            // SyncPoses compares with these values, so they must be exactly what the transform now
            // returns.
            b.position = t.Position();
            b.rotation = t.Rotation();
            // The parts are where the step put them: take their new poses as placed.
            for (ColliderSlot* s : b.parts)
                if (s->mode == SlotMode::Kinematic && s->object) {
                    s->position = s->collider->transform().Position();
                    s->rotation = s->collider->transform().Rotation();
                }
            continue;
        }
        // A sleeping body was not moved by the step, so its transform needs no write.
        if (!b.body || !b.body->isActive()) continue;
        const btTransform& place = b.body->getWorldTransform();
        const glm::quat r = glm::normalize(ToGlm(place.getRotation()));
        // Undoes Place: Bullet's origin is the centre of mass, not the object's position. An
        // unrotated body at (0, 5, 0) with its centre of mass at (0, 1, 0) puts the object at (0,
        // 4, 0).
        const glm::vec3 p = ToGlm(place.getOrigin()) - r * b.centerOfMass;
        t.SetPositionAndRotation(p, r);
        // Read back: with a parent the transform stores its own rounding of this pose.
        b.position = t.Position();
        b.rotation = t.Rotation();
    }
}

}  // namespace spn
