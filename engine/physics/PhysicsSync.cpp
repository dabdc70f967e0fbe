// Keeping the simulation in step with the scene: colliders built from their components and
// placed from their transforms, bodies built from their colliders.
#include <algorithm>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsPose.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace spn {

namespace {

// Bullet's defaults put slowly sliding bodies to sleep; these let them come to rest first.
constexpr float kLinearSleep = 0.05f;
constexpr float kAngularSleep = 0.05f;
// How far WakeAround grows an object's bounds on each side, so that bodies resting against it with
// a small gap are reached too.
constexpr float kWakeMargin = 0.05f;

const char* KindName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box: return "box collider";
        case ShapeKind::Sphere: return "sphere collider";
        case ShapeKind::Capsule: return "capsule collider";
        case ShapeKind::Mesh: return "mesh collider";
    }
    return "collider";
}

}  // namespace

// Relies on the index that SyncStructure fills and sorts by transform address. The search starts
// at the collider's own object, so a body there wins over one on a parent. Null means that no body
// was found and the collider stands alone.
BodySlot* PhysicsWorld::FindBodyFor(const Collider& collider) const {
    if (bodyIndex_.empty()) return nullptr;
    // The nearest object up the chain that carries a body, looked up by transform rather than
    // by asking every component of every parent what it is.
    for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        // lower_bound lands on the first of several equal entries, which is why the index is
        // sorted with a stable sort.
        auto it = std::lower_bound(bodyIndex_.begin(), bodyIndex_.end(), t,
                                   [](const auto& entry, const Transform* key) { return entry.first < key; });
        if (it != bodyIndex_.end() && it->first == t) return it->second;
    }
    return nullptr;
}

// --- structure ---

void PhysicsWorld::SyncStructure() {
    // The order of the passes matters. The index comes first because FindBodyFor searches it, then
    // the kinematic flags because they decide each collider's mode, then the colliders, and the
    // bodies last because their compounds are made from the colliders' finished shapes.
    bodyIndex_.clear();
    for (auto& b : bodies_) bodyIndex_.emplace_back(&b->rigidbody->transform(), b.get());
    // Two bodies on one object: the first one registered counts.
    std::stable_sort(bodyIndex_.begin(), bodyIndex_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rigidbody;
        if (b->kinematic == rb.isKinematic) continue;
        // The Bullet body goes away when RebuildBody finds the body kinematic, so its velocities
        // are saved in the component. They are given to the new Bullet body if it turns dynamic
        // again.
        if (b->body) {
            rb.velocity_ = ToGlm(b->body->getLinearVelocity());
            rb.angularVelocity_ = ToGlm(b->body->getAngularVelocity());
        }
        b->kinematic = rb.isKinematic;
        b->dirty = true;  // its colliders change mode below
    }
    for (auto& s : colliders_) {
        Collider& collider = *s->collider;
        BodySlot* body = FindBodyFor(collider);
        // The trigger test comes first, so a trigger keeps an object of its own even when it
        // belongs to a dynamic body, and adds nothing to that body's mass.
        const SlotMode mode = collider.isTrigger  ? SlotMode::Trigger
                              : body == nullptr   ? SlotMode::Static
                              : body->kinematic   ? SlotMode::Kinematic
                                                  : SlotMode::DynamicChild;
        const ColliderShape desc = collider.Shape();
        const glm::vec3 scale = collider.transform().LossyScale();
        // Mesh edits show up here through the version in the description, and a scaled parent
        // through the lossy scale. The pose is not compared; SyncPoses deals with that.
        if (mode != s->mode || body != s->body || desc != s->desc || scale != s->scale) {
            Rebuild(*s, mode, body, desc, scale);
            continue;
        }
        const int layer = collider.gameObject().layer();
        if (layer != s->layer) {
            // A child of a dynamic body has no object to add again: its layer is merely recorded,
            // and ray casts ask the game object itself.
            s->layer = layer;
            if (s->object) {  // pairs are decided when objects meet: meet again
                RemoveObject(*s->object, mode == SlotMode::Kinematic);
                AddObject(*s->object, mode == SlotMode::Kinematic, layer);
            }
        }
    }
    for (auto& b : bodies_) {
        // Mass is watched for dynamic bodies only, since a kinematic one has no Bullet body to
        // carry it. A changed mass needs the full rebuild because the inertia is worked out from
        // it.
        if (b->dirty || (!b->kinematic && b->body && b->rigidbody->mass != b->mass)) RebuildBody(*b);
        ApplyBodySettings(*b);
    }
    structureDirty_ = false;
}

void PhysicsWorld::Rebuild(ColliderSlot& s, SlotMode mode, BodySlot* body, const ColliderShape& desc,
                           const glm::vec3& scale) {
    // Must come first: it undoes the old setup using the mode, body and shape that are overwritten
    // below.
    Detach(s);
    Collider& collider = *s.collider;
    // Taken before the fields are overwritten. Detach leaves desc and scale alone, so they still
    // hold the last attempt.
    const bool sameAsBefore = s.desc == desc && s.scale == scale;
    s.mode = mode;
    s.body = body;
    s.desc = desc;
    s.scale = scale;
    s.layer = collider.gameObject().layer();
    if (auto* meshCollider = dynamic_cast<MeshCollider*>(&collider)) s.mesh = meshCollider->sharedMesh;
    // Colliders are listed in every mode, also triggers and those whose shape fails below; Detach
    // takes them off the list again.
    if (body) body->parts.push_back(&s);

    std::string error;
    s.built = BuildShape(desc, scale, mode == SlotMode::DynamicChild, &error);
    if (!s.built) {
        // Said once per description; the collider waits, shapeless, for a usable one.
        if (!(s.broken && sameAsBefore))
            LogWarning(collider.transform().Path() + ": the " + KindName(desc.kind) + " " + error +
                       "; it takes no part in physics");
        // The new mode, body, description and scale are already stored, so SyncStructure finds no
        // difference and does not try again until one of them changes.
        s.broken = true;
        return;
    }
    s.broken = false;
    s.built.shape->setUserPointer(&s);
    if (mode == SlotMode::DynamicChild) {
        // A child gets no object of its own. RebuildBody puts its shape into the compound, later
        // in the same sync.
        body->dirty = true;
        return;
    }

    Transform& t = collider.transform();
    const glm::vec3 p = t.Position();
    const glm::quat r = t.Rotation();
    const btTransform place = Place(p, r, s.built.offset);
    if (mode == SlotMode::Kinematic) {
        // Bullet asks a kinematic body's motion state for its pose at each step.
        // ApplyPendingMotion moves the part by writing there.
        s.motion = std::make_unique<btDefaultMotionState>(place);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, s.motion.get(), s.built.shape.get());
        info.m_friction = kFriction;
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body that fell asleep would no longer have its motion state read, and later
        // moves would be missed.
        rigid->setActivationState(DISABLE_DEACTIVATION);
        s.object = std::move(rigid);
    } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(s.built.shape.get());
        object->setWorldTransform(place);
        object->setFriction(kFriction);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Overlaps with the object are still detected, but nothing is pushed away by it.
        if (mode == SlotMode::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        // Not "active": the world then leaves its bounds alone each step; moves update them.
        object->setActivationState(ISLAND_SLEEPING);
        s.object = std::move(object);
    }
    s.object->setUserPointer(&s);
    s.object->setUserIndex(kColliderTag);
    AddObject(*s.object, mode == SlotMode::Kinematic, s.layer);
    // A sleeping body would not notice a solid that appears against it. Triggers push nothing, so
    // they wake nothing.
    if (mode != SlotMode::Trigger) WakeAround(*s.object);
    s.position = p;
    s.rotation = r;
    s.placed = true;
}

// Takes the slot out of the simulation and leaves it empty, ready for Rebuild. The object goes
// before its motion state and its shape, because it points to both. It can be called on a slot
// that holds nothing.
void PhysicsWorld::Detach(ColliderSlot& s) {
    if (s.object) {
        if (s.mode != SlotMode::Trigger) WakeAround(*s.object);  // what rested on it falls
        RemoveObject(*s.object, s.mode == SlotMode::Kinematic);
        s.object.reset();
        s.motion.reset();
    }
    if (s.mode == SlotMode::DynamicChild && s.body && s.body->compound && s.built.shape) {
        // Out of the compound before the shape goes; mass and centre are redone at the next sync.
        s.body->compound->removeChildShape(s.built.shape.get());
        s.body->dirty = true;
        // A body asleep on the lost shape has to wake, or it would stay hanging where that shape
        // held it up.
        if (s.body->body) s.body->body->activate(true);
        structureDirty_ = true;
    }
    if (s.body) std::erase(s.body->parts, &s);
    s.built = BuiltShape{};
    s.mesh.reset();
    s.body = nullptr;
    s.mode = SlotMode::Detached;
    s.placed = false;
}

// Builds a new compound around the centre of mass of the solid children, then creates the Bullet
// body or refits the existing one. For a kinematic body it instead drops any Bullet body left from
// when it was dynamic.
void PhysicsWorld::RebuildBody(BodySlot& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rigidbody;
    Transform& t = rb.transform();
    const glm::vec3 bodyPosition = t.Position();
    const glm::quat bodyRotation = t.Rotation();
    b.position = bodyPosition;
    b.rotation = bodyRotation;
    if (b.kinematic) {
        if (b.body) {
            // Vehicles hold a pointer to this body, so they are dropped before it is destroyed.
            // The body in turn points to the compound, which therefore goes last.
            DropVehiclesOn(b.body.get());
            RemoveObject(*b.body, true);
            b.body.reset();
            b.compound.reset();
        }
        return;
    }

    struct Part {
        ColliderSlot* slot;
        glm::vec3 center;
        glm::quat rotation;
    };
    std::vector<Part> solids;
    float volume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (ColliderSlot* s : b.parts) {
        if (s->mode != SlotMode::DynamicChild || !s->built) continue;
        // The relative pose is kept in the slot: SyncPoses compares against it to notice a child
        // that moved within its body.
        RelativePose(t, s->collider->transform(), s->position, s->rotation);
        s->placed = true;
        const glm::vec3 center = s->position + s->rotation * ToGlm(s->built.offset);
        solids.push_back({s, center, s->rotation});
        volume += s->built.volume;
        // Each centre counts by its volume: volume 1 at x = 0 and volume 3 at x = 4 sum to 12, and
        // 12 / 4 puts the centre of mass at x = 3.
        weighted += center * s->built.volume;
    }
    // The centre of mass is the centre of the solid volume; it is the body's origin in Bullet.
    const glm::vec3 com = volume > 0.0f ? weighted / volume : glm::vec3(0.0f);
    // Bullet takes a mass of zero to mean an immovable body, so the mass is kept above it.
    const float mass = std::max(rb.mass, kMinMass);
    auto compound = std::make_unique<btCompoundShape>();
    compound->setUserPointer(&b);
    glm::mat3 inertia(0.0f);
    for (const Part& part : solids) {
        // The mass is shared out by volume, so every part has the same density. If the volumes add
        // up to zero, the parts get equal shares; the loop does not run without parts, so the
        // count is not zero here.
        const float share = volume > 0.0f ? part.slot->built.volume / volume : 1.0f / static_cast<float>(solids.size());
        const float m = mass * share;
        btVector3 own;
        part.slot->built.shape->calculateLocalInertia(m, own);
        const glm::mat3 turn = glm::mat3_cast(part.rotation);
        glm::mat3 diagonal(0.0f);
        diagonal[0][0] = own.x();
        diagonal[1][1] = own.y();
        diagonal[2][2] = own.z();
        const glm::vec3 d = part.center - com;
        // The part's own inertia is turned into the body's axes, then the parallel axis term
        // accounts for its distance from the centre of mass. For m = 2 and d = (3, 0, 0) that term
        // adds nothing about x and 2 * 9 = 18 about y and z.
        inertia += turn * diagonal * glm::transpose(turn) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        // Children are shifted by the centre of mass so that it falls on the compound's origin,
        // about which Bullet turns the body.
        compound->addChildShape(btTransform(ToBullet(part.rotation), ToBullet(part.center - com)),
                                part.slot->built.shape.get());
    }
    // Bullet keeps the diagonal only; a body without solid colliders turns like a unit cube.
    const btVector3 localInertia = solids.empty() ? btVector3(1, 1, 1) * (mass / 6.0f)
                                                  : btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
    b.centerOfMass = com;
    const btTransform place = Place(bodyPosition, bodyRotation, ToBullet(com));
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), localInertia);
        info.m_startWorldTransform = place;
        info.m_friction = kFriction;
        info.m_linearSleepingThreshold = kLinearSleep;
        info.m_angularSleepingThreshold = kAngularSleep;
        auto body = std::make_unique<btRigidBody>(info);
        // Without this flag, adding the body to the world would give it the world's gravity.
        // ApplyBodySettings sets it per body, which is what lets useGravity work.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setUserPointer(&b);
        body->setUserIndex(kBodyTag);
        // Takes over the velocities held in the component, such as those SyncStructure saved when
        // the body turned kinematic.
        body->setLinearVelocity(ToBullet(rb.velocity_));
        body->setAngularVelocity(ToBullet(rb.angularVelocity_));
        b.body = std::move(body);
        b.fresh = true;
        b.layer = rb.gameObject().layer();
        AddObject(*b.body, true, b.layer);
        // An angular impulse needs the inertia to become a change of spin, and that exists only
        // once there is a body. It is cleared so that it is applied once.
        if (rb.pendingAngularImpulse_ != glm::vec3(0.0f)) {
            b.body->applyTorqueImpulse(ToBullet(rb.pendingAngularImpulse_));
            rb.pendingAngularImpulse_ = glm::vec3(0.0f);
        }
    } else {
        // Taken out while its shape changes, so that no pairs or bounds from the old shape stay
        // behind in the world.
        RemoveObject(*b.body, true);
        b.body->setCollisionShape(compound.get());
        b.body->setMassProps(mass, localInertia);
        b.body->updateInertiaTensor();
        b.body->setWorldTransform(place);
        b.body->setInterpolationWorldTransform(place);
        AddObject(*b.body, true, b.layer);
        b.body->activate(true);
    }
    b.compound = std::move(compound);  // the old compound goes only now that nothing uses it
    // Stores the component's value and not the raised one. With a mass of 0 the body uses 0.0001,
    // and keeping that here would make SyncStructure see a difference and rebuild the body at
    // every sync.
    b.mass = rb.mass;
}

// Compares each setting with the value last applied, because applying gravity or constraints also
// wakes the body; doing so at every sync would keep it from ever sleeping.
void PhysicsWorld::ApplyBodySettings(BodySlot& b) {
    if (b.kinematic || !b.body) return;
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const glm::vec3 gravity = rb.useGravity ? gravity_ : glm::vec3(0.0f);
    // Compares the resulting vector, so a switched useGravity and a change of the world's gravity
    // are both caught by one test.
    if (b.fresh || gravity != b.gravity) {
        body.setGravity(ToBullet(gravity));
        b.gravity = gravity;
        body.activate(true);
    }
    if (b.fresh || rb.constraints != b.constraints) {
        // Bullet multiplies motion by these factors, 1 for a free axis and 0 for a frozen one:
        // FreezePositionY alone gives a linear factor of (1, 0, 1).
        const auto free = [&](RigidbodyConstraints flag) { return HasAll(rb.constraints, flag) ? 0.0f : 1.0f; };
        const btVector3 linear(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                               free(RigidbodyConstraints::FreezePositionZ));
        const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                free(RigidbodyConstraints::FreezeRotationZ));
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        // A frozen axis stops at once rather than coasting on.
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
        b.constraints = rb.constraints;
        body.activate(true);
    }
    const int layer = rb.gameObject().layer();
    if (layer != b.layer) {
        b.layer = layer;
        RemoveObject(body, true);
        AddObject(body, true, layer);
    }
    b.fresh = false;
}

// --- poses ---

void PhysicsWorld::SyncPoses(bool triggersOnly) {
    for (auto& sp : colliders_) {
        ColliderSlot& s = *sp;
        // Slots without an object are children of dynamic bodies, which are handled with their
        // body below, or colliders that have no usable shape.
        if (!s.object || (triggersOnly && s.mode != SlotMode::Trigger)) continue;
        const Transform& t = s.collider->transform();
        const glm::vec3 p = t.Position();
        const glm::quat r = t.Rotation();
        // An exact comparison is enough, because the stored pose was read from this same
        // transform.
        if (s.placed && p == s.position && r == s.rotation) continue;
        const btTransform place = Place(p, r, s.built.offset);
        // Wakes what rested on the object at its old place; the second call, after the move, wakes
        // what it touches at the new one.
        if (s.mode != SlotMode::Trigger) WakeAround(*s.object);
        s.object->setWorldTransform(place);
        if (s.mode == SlotMode::Kinematic) {
            // Set by code: a teleport, not a move that would fling what it touches.
            static_cast<btRigidBody&>(*s.object).setInterpolationWorldTransform(place);
            s.motion->setWorldTransform(place);
        }
        // Static objects and triggers are marked as sleeping, so the step does not refresh their
        // bounds and it has to be done here.
        dynamics_->updateSingleAabb(s.object.get());
        if (s.mode != SlotMode::Trigger) WakeAround(*s.object);
        s.position = p;
        s.rotation = r;
        s.placed = true;
    }
    if (triggersOnly) return;
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        const Transform& t = b.rigidbody->transform();
        if (b.kinematic) {  // its parts were placed above; the body's own pose is for MovePosition
            b.position = t.Position();
            b.rotation = t.Rotation();
            continue;
        }
        if (!b.body) continue;
        const glm::vec3 p = t.Position();
        const glm::quat r = t.Rotation();
        // After a step WriteBack stores the pose it reads back, so a difference here means that
        // something else moved the object.
        if (p != b.position || r != b.rotation) TeleportBody(b, p, r);
        for (ColliderSlot* s : b.parts) {
            // A collider on the body's own object cannot move relative to it, so it is passed
            // over.
            if (s->mode != SlotMode::DynamicChild || !s->built || &s->collider->transform() == &t) continue;
            glm::vec3 relPosition;
            glm::quat relRotation;
            RelativePose(t, s->collider->transform(), relPosition, relRotation);
            // RelativePose gives the same bits wherever the body is, so this exact test does not
            // fire just because the body moved. The compound is rebuilt once after the loop,
            // however many children moved.
            if (relPosition != s->position || relRotation != s->rotation) b.dirty = true;
        }
        if (b.dirty) RebuildBody(b);
    }
}

// Wakes the dynamic bodies whose bounds meet those of `object`, grown by the margin. The bounds
// come from the object's current transform, so calling this before or after a move covers the old
// or the new place.
void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // upcast gives null for objects that are not rigid bodies, such as static colliders
            // and triggers.
            if (auto* body = btRigidBody::upcast(other); body && !body->isStaticOrKinematicObject()) body->activate(true);
            // Returning true lets the search go on to the next overlapping object.
            return true;
        }
    } waker;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    broadphase_->aabbTest(lo - margin, hi + margin, waker);
}

}  // namespace spn
