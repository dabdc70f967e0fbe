// Ray casts against the colliders, with layer masks and an optional look at triggers.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace spn {

namespace {

// Bullet needs an end point; nothing in a scene lies further away than this.
constexpr float kFarthest = 100000.0f;

// The common part of both casts: it decides which colliders count, finds the collider behind a
// Bullet result and turns the result into a RaycastHit. PrepareRay must fill in from, direction
// and length before the cast, because MakeHit computes the hit from them.
struct RayHitFilter : btCollisionWorld::RayResultCallback {
    RayHitFilter(uint32_t mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // Called for each object whose bounds the ray may cross, before the exact test. The base
    // class's group and mask test is not called, so the layer mask here decides alone.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Compares Bullet objects, so ignoring a dynamic body ignores every collider in its
        // compound.
        if (object == ignore) return false;
        if (object->getUserIndex() != kColliderTag) return true;  // a body's parts are checked one by one
        return Accepts(static_cast<const ColliderSlot*>(object->getUserPointer()));
    }

    // Asked twice: early for colliders with an object of their own, and again for each result,
    // since the children of a compound are known only then. A null slot counts as a miss.
    bool Accepts(const ColliderSlot* slot) const {
        if (slot == nullptr || slot->collider == nullptr) return false;
        if (slot->mode == SlotMode::Trigger && !hitTriggers) return false;
        // The shift binds tighter than the &, so this tests one bit: mask 0x300 accepts layers 8
        // and 9. The layer has to be from 0 to 31 for the shift to be defined.
        return (layerMask >> slot->collider->gameObject().layer() & 1u) != 0;
    }

    // The collider a result belongs to, and the triangle for meshes.
    const ColliderSlot* Resolve(const btCollisionWorld::LocalRayResult& result, int& triangle) const {
        triangle = -1;
        const btCollisionObject* object = result.m_collisionObject;
        if (object->getUserIndex() == kColliderTag) {
            const auto* slot = static_cast<const ColliderSlot*>(object->getUserPointer());
            // Only a concave shape is made of the mesh's triangles; for other shapes the index
            // stays -1.
            if (slot && slot->built.concave && result.m_localShapeInfo) triangle = result.m_localShapeInfo->m_triangleIndex;
            return slot;
        }
        // Parts of a compound: the child index comes as the "triangle" of the compound.
        const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        // Anything that cannot be traced to a child shape gives null, which Accepts refuses.
        if (!result.m_localShapeInfo || !compound->isCompound()) return nullptr;
        const int child = result.m_localShapeInfo->m_triangleIndex;
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        // Rebuild stores the slot in the shape's own user pointer for this lookup, because the
        // object's user pointer leads to the whole body.
        return static_cast<const ColliderSlot*>(compound->getChildShape(child)->getUserPointer());
    }

    RaycastHit MakeHit(const btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace, const ColliderSlot& slot,
                       int triangle) const {
        RaycastHit hit;
        // The fraction runs from 0 at the origin to 1 at the end of the ray, and `direction` has
        // length 1, so a fraction of 0.25 on a ray of length 40 is a distance of 10.
        hit.distance = result.m_hitFraction * length;
        hit.point = from + direction * hit.distance;
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        // A zero normal cannot be normalized without giving NaN, so the hit then faces back along
        // the ray.
        hit.normal = normal.fuzzyZero() ? -direction : glm::normalize(ToGlm(normal));
        hit.collider = Ref<Collider>(slot.collider);
        hit.triangleIndex = triangle;
        return hit;
    }

    uint32_t layerMask;
    bool hitTriggers;
    const btCollisionObject* ignore = nullptr;
    glm::vec3 from{0.0f};
    glm::vec3 direction{0.0f};
    float length = 0.0f;
};

// Keeps one hit by shortening the ray each time a collider is accepted, so that results further
// away drop out.
struct NearestHit final : RayHitFilter {
    using RayHitFilter::RayHitFilter;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int triangle = -1;
        const ColliderSlot* slot = Resolve(result, triangle);
        // Returning the unchanged fraction leaves the ray as long as it was, so a refused collider
        // does not hide what lies behind it.
        if (!Accepts(slot)) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        // hasHit() looks at this pointer, so without it CastNearest would report a miss.
        m_collisionObject = result.m_collisionObject;
        hit = MakeHit(result, normalInWorldSpace, *slot, triangle);
        return result.m_hitFraction;
    }
    RaycastHit hit;
};

// Collects hits without ever shortening the ray, so colliders behind the first one are reported
// too.
struct EveryHit final : RayHitFilter {
    using RayHitFilter::RayHitFilter;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int triangle = -1;
        const ColliderSlot* slot = Resolve(result, triangle);
        if (!Accepts(slot)) return m_closestHitFraction;
        m_collisionObject = result.m_collisionObject;
        // One hit per collider: a mesh reports every triangle the ray crosses.
        const RaycastHit hit = MakeHit(result, normalInWorldSpace, *slot, triangle);
        // The slot identifies the collider, also for the parts of one compound, which share a
        // Bullet object. Of several results for one slot the nearest stays.
        auto same = std::find_if(hits.begin(), hits.end(), [&](const auto& h) { return h.first == slot; });
        if (same == hits.end()) hits.emplace_back(slot, hit);
        else if (hit.distance < same->second.distance) same->second = hit;
        return m_closestHitFraction;
    }
    std::vector<std::pair<const ColliderSlot*, RaycastHit>> hits;
};

// Clamps a cast to something Bullet can trace; false when there is nothing to cast.
bool PrepareRay(RayHitFilter& filter, const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    const float len2 = glm::dot(direction, direction);
    // The comparisons are negated so that NaN fails them as well. An infinite maxDistance passes
    // and is cut to kFarthest below.
    if (!(len2 > 0.0f) || !std::isfinite(len2) || !(maxDistance > 0.0f)) return false;
    filter.from = origin;
    // The caller's direction may have any length: (0, 3, 4) has a squared length of 25 and becomes
    // (0, 0.6, 0.8). Distances are therefore in world units, not in multiples of the given vector.
    filter.direction = direction / std::sqrt(len2);
    filter.length = std::min(maxDistance, kFarthest);
    return true;
}

bool CastNearest(btDiscreteDynamicsWorld& dynamics, NearestHit& nearest, RaycastHit& hit) {
    const glm::vec3 to = nearest.from + nearest.direction * nearest.length;
    dynamics.rayTest(ToBullet(nearest.from), ToBullet(to), nearest);
    // On a miss the caller's `hit` is left as it was.
    if (!nearest.hasHit()) return false;
    hit = nearest.hit;
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, bool hitTriggers) {
    NearestHit nearest(layerMask, hitTriggers);
    if (!PrepareRay(nearest, origin, direction, maxDistance)) return false;
    // The sync comes after the ray check, so a ray with nothing to cast returns without it.
    EnsureSynced();
    return CastNearest(*dynamics_, nearest, hit);
}

// Casts against the world as it stands, without the EnsureSynced call that Raycast makes, and
// passes over triggers. A null `ignore` leaves out nothing.
bool PhysicsWorld::RaycastIgnoring(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                                   float maxDistance, uint32_t layerMask, const btCollisionObject* ignore) {
    NearestHit nearest(layerMask, false);
    nearest.ignore = ignore;
    if (!PrepareRay(nearest, origin, direction, maxDistance)) return false;
    return CastNearest(*dynamics_, nearest, hit);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           bool hitTriggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
    // Hits arrive in whatever order Bullet visits the objects, so they are gathered first and
    // sorted by distance afterwards.
    EveryHit every(layerMask, hitTriggers);
    if (!PrepareRay(every, origin, direction, maxDistance)) return {};
    EnsureSynced();
    const glm::vec3 to = every.from + every.direction * every.length;
    dynamics_->rayTest(ToBullet(every.from), ToBullet(to), every);
    // Ties (colliders touching where the ray meets them) go by registration, so results repeat.
    std::sort(every.hits.begin(), every.hits.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first->id < b.first->id;
    });
    std::vector<RaycastHit> out;
    out.reserve(every.hits.size());
    for (auto& entry : every.hits) out.push_back(std::move(entry.second));
    return out;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

}  // namespace spn
