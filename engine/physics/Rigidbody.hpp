#pragma once
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/physics/ForceMode.hpp"
#include "engine/physics/RigidbodyConstraints.hpp"

namespace spn {

struct BodySlot;

// Puts its object under physics: the colliders on the object and below it (down to the next
// Rigidbody) move as one body. Dynamic bodies fall, collide and write their pose back to the
// transform after each physics step; kinematic bodies are moved by code (MovePosition, or by
// setting the transform) and push dynamic ones out of the way. Moving the transform of a
// dynamic body (or one of its parents) teleports it and keeps its velocity.
//
// The settings below are read at every physics step. Velocity, forces and poses act on the
// simulated body directly; forces of mode Force and Acceleration act over the next step.
class Rigidbody final : public Component {
public:
    float mass = 1.0f;          // kilograms; kept above a small minimum
    float drag = 0.0f;          // slowing of linear speed, per second
    float angularDrag = 0.05f;  // slowing of turning speed, per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& value);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& value);

    // The body's pose: the transform's world pose, kept in step with the simulation.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleports body and transform at once (no sweep, velocity kept).
    void SetPosition(const glm::vec3& value);
    void SetRotation(const glm::quat& value);
    // Moves the body to the pose during the next physics step. A kinematic body travels
    // there with the matching velocity, so it carries and pushes what it touches; a dynamic
    // body is placed there.
    void MovePosition(const glm::vec3& target);
    void MoveRotation(const glm::quat& target);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Torque about the world axes through the centre of mass.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Force applied at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode = ForceMode::Force);

    // The centre of mass in world space (the volume centre of the body's solid colliders).
    glm::vec3 worldCenterOfMass() const;

    // A sleeping body is not simulated until something touches it, it is moved, or a force
    // or velocity is given to it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend class PhysicsWorld;
    BodySlot* slot_ = nullptr;

    // Held until the next step (also before the body joins the simulation).
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};          // newtons, for the next step
    glm::vec3 pendingTorque_{0.0f};
    glm::vec3 pendingAcceleration_{0.0f};   // mass-independent, for the next step
    glm::vec3 pendingAngularAcceleration_{0.0f};
    glm::vec3 pendingAngularImpulse_{0.0f};  // before the body exists, its inertia is unknown
    std::optional<glm::vec3> moveTarget_;
    std::optional<glm::quat> rotateTarget_;
};

}  // namespace spn
