#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/RaycastVehicle.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace spn {

// Decides which pairs of objects the simulation looks at: triggers never (their contacts
// come from contact tests after the step), two objects that physics never moves never,
// and otherwise as the layer matrix says.
struct PhysicsWorld::LayerFilter final : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        return world.LayersMeet(a->getUserIndex2(), b->getUserIndex2());
    }
    const PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(World& world)
    : WorldSystem({FrameStep::Physics}),
      world_(world),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())),
      filter_(std::make_unique<LayerFilter>(*this)) {
    layerMatrix_.fill(kAllLayers);
    dynamics_->setGravity(ToBullet(gravity_));
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Sleeping and static objects keep their boxes; moved ones are updated one by one.
    dynamics_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (the world destroys objects before its services);
    // whatever is still registered is let go here.
    contacts_.clear();
    for (auto& vehicle : vehicles_) {
        DropVehicle(*vehicle);
        if (vehicle->vehicle) vehicle->vehicle->slot_ = nullptr;
    }
    vehicles_.clear();
    for (auto& slot : colliders_) {
        Detach(*slot);
        if (slot->collider) slot->collider->slot_ = nullptr;
    }
    for (auto& body : bodies_) {
        if (body->body) RemoveObject(*body->body, true);
        if (body->rigidbody) body->rigidbody->slot_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
}

void PhysicsWorld::Run(World& world, FrameStep) {
    if (world.time.fixedDeltaTime > 0.0f) Simulate(world.time.fixedDeltaTime);
}

void PhysicsWorld::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    SyncStructure();
    SyncPoses(false);
    SyncVehicles(seconds);
    ApplyPendingMotion(seconds);
    dynamics_->stepSimulation(seconds, 0);
    WriteBack();
    PlaceWheels();
    SyncPoses(true);  // triggers carried by bodies follow them before contacts are looked for
    syncedFrame_ = world_.time.frameCount;
    FindTriggerContacts();
}

void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    SyncPoses(false);
    syncedFrame_ = world_.time.frameCount;
}

void PhysicsWorld::EnsureSynced() {
    if (structureDirty_ || syncedFrame_ != world_.time.frameCount) SyncTransforms();
}

void PhysicsWorld::SetGravity(const glm::vec3& value) {
    gravity_ = value;
    dynamics_->setGravity(ToBullet(value));
    // Bodies take it up at the next step (their settings are compared each step).
    for (auto& body : bodies_)
        if (body->body) body->body->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        LogError("IgnoreLayerCollision: layers run from 0 to 31, got " + std::to_string(layerA) + " and " +
                 std::to_string(layerB));
        return;
    }
    if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        layerMatrix_[layerA] &= ~bitB;
        layerMatrix_[layerB] &= ~bitA;
    } else {
        layerMatrix_[layerA] |= bitB;
        layerMatrix_[layerB] |= bitA;
    }
    // Pairs are decided when objects first meet: let every object meet the others again.
    for (auto& slot : colliders_)
        if (slot->object) {
            RemoveObject(*slot->object, slot->mode == SlotMode::Kinematic);
            AddObject(*slot->object, slot->mode == SlotMode::Kinematic, slot->layer);
        }
    for (auto& body : bodies_)
        if (body->body) {
            RemoveObject(*body->body, true);
            AddObject(*body->body, true, body->layer);
        }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !LayersMeet(layerA, layerB);
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->id = nextId_++;
    collider.slot_ = slot.get();
    colliders_.push_back(std::move(slot));
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderSlot* raw = collider.slot_;
    if (!raw) return;
    collider.slot_ = nullptr;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](auto& s) { return s.get() == raw; });
    std::unique_ptr<ColliderSlot> slot = std::move(*it);
    colliders_.erase(it);
    Detach(*slot);
    structureDirty_ = true;
    // The collider is still alive (it is being turned off): its contacts end now.
    DropContactsOf(*slot);
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.slot_) return;
    auto body = std::make_unique<BodySlot>();
    body->rigidbody = &rigidbody;
    body->id = nextId_++;
    body->kinematic = rigidbody.isKinematic;
    rigidbody.slot_ = body.get();
    bodies_.push_back(std::move(body));
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodySlot* raw = rigidbody.slot_;
    if (!raw) return;
    if (raw->body) {
        rigidbody.velocity_ = ToGlm(raw->body->getLinearVelocity());
        rigidbody.angularVelocity_ = ToGlm(raw->body->getAngularVelocity());
    }
    rigidbody.slot_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& b) { return b.get() == raw; });
    std::unique_ptr<BodySlot> body = std::move(*it);
    bodies_.erase(it);
    // Its colliders turn static (or join a body further up) at the next sync.
    for (ColliderSlot* part : std::vector<ColliderSlot*>(body->parts)) Detach(*part);
    if (body->body) {
        DropVehiclesOn(body->body.get());
        WakeAround(*body->body);
        RemoveObject(*body->body, true);
    }
    structureDirty_ = true;
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
    // Colliders and bodies leave when turned off, which comes first; this catches any
    // that were registered without being on.
    if (auto* collider = dynamic_cast<Collider*>(&component); collider && collider->slot_) RemoveCollider(*collider);
    if (auto* body = dynamic_cast<Rigidbody*>(&component); body && body->slot_) RemoveBody(*body);
    if (auto* vehicle = dynamic_cast<RaycastVehicle*>(&component); vehicle && vehicle->slot_) RemoveVehicle(*vehicle);
}

void PhysicsWorld::AddObject(btCollisionObject& object, bool rigid, int layer) {
    object.setUserIndex2(layer);
    if (rigid) {
        dynamics_->addRigidBody(static_cast<btRigidBody*>(&object));
    } else {
        dynamics_->addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

void PhysicsWorld::RemoveObject(btCollisionObject& object, bool rigid) {
    if (rigid) dynamics_->removeRigidBody(static_cast<btRigidBody*>(&object));
    else dynamics_->removeCollisionObject(&object);
}

}  // namespace spn
