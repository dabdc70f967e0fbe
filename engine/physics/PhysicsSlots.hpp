#pragma once
// What the physics world keeps for each collider and body. Internal to the physics module.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderShape.hpp"
#include "engine/physics/RigidbodyConstraints.hpp"
#include "engine/physics/ShapeBuilder.hpp"

namespace spn {

class Collider;
class Mesh;
class RaycastVehicle;
class Rigidbody;
struct BodySlot;

// How a collider takes part: on its own (static, trigger, part of a kinematic body) with a
// Bullet object of its own, or as a child shape of a dynamic body's compound.
enum class SlotMode { Detached, Static, Trigger, Kinematic, DynamicChild };

// Bullet objects point back here through their user pointer; the user index says which.
enum SlotTag : int { kColliderTag = 1, kBodyTag = 2 };

struct ColliderSlot {
    Collider* collider = nullptr;
    uint64_t id = 0;
    SlotMode mode = SlotMode::Detached;
    BodySlot* body = nullptr;  // the attached body, whatever the mode

    // What the Bullet shape was built from; a difference means a rebuild.
    ColliderShape desc;
    glm::vec3 scale{1.0f};
    std::shared_ptr<const Mesh> mesh;  // kept alive while its triangles are in use
    BuiltShape built;
    bool broken = false;  // the last build failed (reported once until the description changes)

    // Own object (Static, Trigger: btCollisionObject; Kinematic: btRigidBody).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btDefaultMotionState> motion;
    int layer = 0;

    // The pose this slot was last placed at: the collider object's world pose, or for a
    // child of a dynamic body its pose relative to the body's object.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool placed = false;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    uint64_t id = 0;
    bool kinematic = false;

    // Dynamic only: the body and its compound of child shapes, centre of mass at the origin.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> parts;  // every collider attached, any mode
    bool dirty = true;                 // the compound or mass properties need rebuilding
    glm::vec3 centerOfMass{0.0f};      // in the object's rotation frame, world units

    // The object's world pose as last synced or written back.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Settings as last applied; a fresh body takes them all.
    bool fresh = true;
    float mass = 0.0f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    glm::vec3 gravity{0.0f};
    int layer = 0;
    // A kinematic body's velocity over its last move.
    glm::vec3 kinematicVelocity{0.0f};
    glm::vec3 kinematicAngularVelocity{0.0f};
};

// A vehicle in the simulation: Bullet's raycast vehicle, built on the dynamic body of the
// vehicle's object while it has one.
struct VehicleSlot {
    RaycastVehicle* vehicle = nullptr;
    btRigidBody* chassis = nullptr;  // the body it was built on; null while it has none
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> simulated;
    size_t wheelCount = 0;                // the component's wheel list when it was built
    std::vector<size_t> wheelOf;          // Bullet's wheel i is the component's wheels[wheelOf[i]]
    std::vector<glm::quat> restRotation;  // each wheel model's rotation in the body's frame at rest
    int wheelsOnGround = 0;               // as of the last step
    bool reported = false;                // said once that there is no body to build on
};

}  // namespace spn
