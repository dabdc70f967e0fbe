#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/WorldSystem.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Ray.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/RaycastHit.hpp"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;
struct btOverlapFilterCallback;

namespace spn {

class World;
class Collider;
class RaycastVehicle;
class Rigidbody;
class Transform;
struct ColliderSlot;
struct BodySlot;
struct VehicleSlot;
struct ColliderShape;
enum class SlotMode;

// The physics of one world: every on collider and rigidbody, stepped once per fixed step
// (world.time.fixedDeltaTime, 0.02 s), with ray casts and trigger contacts.
//     auto& physics = world.Get<PhysicsWorld>();
//     RaycastHit hit;
//     if (physics.Raycast(origin, glm::vec3(0, -1, 0), hit, 1.0f, groundMask)) ...
// Each step: colliders and bodies catch up with their transforms (added, removed, moved,
// re-parented, resized), forces are applied, the simulation advances, dynamic bodies write
// their pose back, and trigger enters and exits found in the step are delivered.
// Queries see the world as of the last step or the last SyncTransforms; a query in a frame
// after transforms were moved syncs once by itself.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Run(World& world, FrameStep step) override;
    void OnComponentDestroyed(Component& component) override;

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& value);

    // The layer collision matrix: objects on two layers that ignore each other neither
    // collide nor report trigger contacts. Every pair collides at first.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // The nearest collider along the ray, within maxDistance, on a layer of layerMask.
    // Triggers are passed through unless hitTriggers. A ray that starts inside a collider
    // does not hit that collider. A zero direction hits nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = math::Infinity, uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = math::Infinity,
                 uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // Whether anything is hit at all.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = math::Infinity,
                 uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // Every collider along the ray, nearest first (one hit per collider).
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = math::Infinity, uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = false);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = math::Infinity,
                                       uint32_t layerMask = kAllLayers, bool hitTriggers = false);

    // Brings the simulation in line with the transforms now (colliders added, removed,
    // moved by code or by their parents) without stepping.
    void SyncTransforms();
    // One physics step of `seconds`; Run does this once per fixed step.
    void Simulate(float seconds);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class RaycastVehicle;

    struct LayerFilter;
    struct WheelRaycaster;

    // Registration, from the components' OnEnable / OnDisable.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddVehicle(RaycastVehicle& vehicle);
    void RemoveVehicle(RaycastVehicle& vehicle);

    // --- PhysicsSync.cpp ---
    void SyncStructure();
    void SyncPoses(bool triggersOnly);
    void Rebuild(ColliderSlot& slot, SlotMode mode, BodySlot* body, const ColliderShape& desc, const glm::vec3& scale);
    void Detach(ColliderSlot& slot);
    void RebuildBody(BodySlot& body);
    void ApplyBodySettings(BodySlot& body);
    void AddObject(btCollisionObject& object, bool rigid, int layer);
    void RemoveObject(btCollisionObject& object, bool rigid);
    void WakeAround(const btCollisionObject& object);
    BodySlot* FindBodyFor(const Collider& collider) const;
    void EnsureSynced();

    // --- PhysicsMotion.cpp ---
    void TeleportBody(BodySlot& body, const glm::vec3& position, const glm::quat& rotation);
    void ApplyPendingMotion(float seconds);
    void WriteBack();

    // --- PhysicsVehicles.cpp ---
    // Builds vehicles on their bodies (again when a body changed) and hands them this step's
    // engine force, brakes and steering.
    void SyncVehicles(float seconds);
    // Wheel models to where the step left the wheels.
    void PlaceWheels();
    // Vehicles built on `chassis` come out of the simulation before it goes.
    void DropVehiclesOn(const btRigidBody* chassis);
    void DropVehicle(VehicleSlot& slot);
    void BuildVehicle(VehicleSlot& slot, btRigidBody& chassis, const BodySlot& body);

    // --- PhysicsQueries.cpp ---
    // The nearest hit as Raycast finds it, without syncing (safe inside a step), passing
    // through `ignore` (a vehicle's own body).
    bool RaycastIgnoring(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, const btCollisionObject* ignore);

    // --- PhysicsTriggers.cpp ---
    void FindTriggerContacts();
    void DropContactsOf(const ColliderSlot& slot);
    void Deliver(Collider& self, Collider& other, bool enter);

    // The layer matrix, as the pair filter and the queries read it.
    bool LayersMeet(int layerA, int layerB) const { return (layerMatrix_[layerA & 31] >> (layerB & 31) & 1u) != 0; }

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<LayerFilter> filter_;

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> layerMatrix_;

    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::vector<std::unique_ptr<VehicleSlot>> vehicles_;
    std::vector<std::pair<const Transform*, BodySlot*>> bodyIndex_;  // by transform, for lookups only
    uint64_t nextId_ = 1;

    // Trigger contacts as of the last step, as pairs of collider ids (smaller first), sorted.
    struct Contact {
        uint64_t a = 0;
        uint64_t b = 0;
        ColliderSlot* slotA = nullptr;
        ColliderSlot* slotB = nullptr;
        auto operator<=>(const Contact& other) const {
            return a != other.a ? a <=> other.a : b <=> other.b;
        }
        bool operator==(const Contact& other) const { return a == other.a && b == other.b; }
    };
    std::vector<Contact> contacts_;

    bool structureDirty_ = true;
    int64_t syncedFrame_ = -1;
};

}  // namespace spn
