// Trigger contacts: found by contact tests after each step, compared with the previous
// step's, and delivered as enters and exits once the step is over.
#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace spn {

namespace {

using Found = std::vector<std::pair<ColliderSlot*, ColliderSlot*>>;

// The collider behind a contact: a child shape of a compound names it, otherwise the object does.
ColliderSlot* SlotOf(const btCollisionObjectWrapper* wrapper) {
    // Walks from the innermost shape outwards. A triangle made up during a mesh test carries no
    // pointer, so the walk moves on to the mesh shape that holds it. A compound is passed over
    // because it stands for several colliders at once.
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent) {
        const btCollisionShape* shape = w->getCollisionShape();
        if (shape->getUserPointer() != nullptr && !shape->isCompound())
            return static_cast<ColliderSlot*>(shape->getUserPointer());
    }
    // The pointer is cast only under the collider tag, since other objects keep something else in
    // it. A null result means the contact belongs to no collider.
    const btCollisionObject* object = wrapper->getCollisionObject();
    if (object->getUserIndex() == kColliderTag) return static_cast<ColliderSlot*>(object->getUserPointer());
    return nullptr;
}

// Whether a trigger and another collider may report each other at all.
bool MayMeet(const ColliderSlot& trigger, const ColliderSlot& other, const std::array<uint32_t, 32>& matrix) {
    // A slot can outlast its collider or have no shape yet, and both cases are turned away before
    // anything below reads them.
    if (&other == &trigger || other.collider == nullptr || !other.built) return false;
    const Collider& self = *trigger.collider;
    // Parts of one thing do not report each other.
    if (&other.collider->gameObject() == &self.gameObject()) return false;
    // Colliders carried by the same body do not report each other, even from different objects.
    // The null test matters: two colliders without a body would otherwise compare equal.
    if (other.body != nullptr && other.body == trigger.body) return false;
    const int layerA = self.gameObject().layer(), layerB = other.collider->gameObject().layer();
    // Bit layerB of row layerA decides: for layers 2 and 5, row 2 is shifted right by 5 and its
    // lowest bit read. One row is enough because IgnoreLayerCollision changes both rows together.
    // Layers must lie in 0 to 31.
    if ((matrix[layerA] >> layerB & 1u) == 0) return false;
    // Two triggers find each other twice; the older one keeps the pair.
    return !(other.mode == SlotMode::Trigger && other.id < trigger.id);
}

// Overlap of two convex shapes by distance alone (no contact points, no penetration depth):
// the cores are apart by less than their margins, or they cross. Unsure cases say so.
enum class Overlap { No, Yes, Unsure };
// Both shapes must be convex, as the casts below are unchecked; callers test isConvex first.
Overlap ConvexOverlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb) {
    const auto* ca = static_cast<const btConvexShape*>(a);
    const auto* cb = static_cast<const btConvexShape*>(b);
    btGjkEpaSolver2::sResults result;
    // The search starts along the line between the origins. Coinciding origins give no direction,
    // so the x axis stands in.
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // Distance measures the cores without margins. With margins of 0.04 each, cores 0.06 apart
    // overlap (0.06 < 0.08), while cores exactly 0.08 apart do not.
    if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess.fuzzyZero() ? btVector3(1, 0, 0) : guess, result))
        return result.distance < ca->getMargin() + cb->getMargin() ? Overlap::Yes : Overlap::No;
    // No distance came back: either the cores cross, which is a sure overlap, or the search failed
    // and the caller must run the full contact test.
    return result.status == btGjkEpaSolver2::sResults::Penetrating ? Overlap::Yes : Overlap::Unsure;
}

// Full contact generation for what the distance test cannot settle (meshes of triangles).
struct PairTest final : btCollisionWorld::ContactResultCallback {
    PairTest(ColliderSlot& t, Found& out, const std::array<uint32_t, 32>& m) : trigger(t), found(out), matrix(m) {}

    // Runs once per contact point, so one pair may be added many times; FindTriggerContacts
    // removes the repeats.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        // A positive distance means the surfaces are still apart; exactly 0 counts as touching.
        if (point.getDistance() > 0.0f) return 0;
        // The trigger may come as either of the two wrappers, so the other side is picked by
        // comparing objects.
        const btCollisionObjectWrapper* otherWrap = wrap0->getCollisionObject() == trigger.object.get() ? wrap1 : wrap0;
        ColliderSlot* other = SlotOf(otherWrap);
        // MayMeet is asked here as well because a test against a whole body can hit parts that the
        // caller has not filtered.
        if (other != nullptr && MayMeet(trigger, *other, matrix)) found.emplace_back(&trigger, other);
        return 0;
    }

    ColliderSlot& trigger;
    Found& found;
    const std::array<uint32_t, 32>& matrix;
};

// Collects the objects whose broadphase boxes meet the trigger's, so that the exact tests run
// after the tree walk has ended.
struct Candidates final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> objects;
};

// Bounds are inclusive: boxes spanning 0 to 1 and 1 to 2 on an axis still meet on it.
bool AabbsOverlap(const btVector3& loA, const btVector3& hiA, const btVector3& loB, const btVector3& hiB) {
    return loA.x() <= hiB.x() && hiA.x() >= loB.x() && loA.y() <= hiB.y() && hiA.y() >= loB.y() &&
           loA.z() <= hiB.z() && hiA.z() >= loB.z();
}

// A contact made fit to outlive its slots: handlers may destroy colliders while events wait, so it
// holds references that can turn null, the ids to look the contact up by, and the trigger's side
// read in advance.
struct Event {
    Ref<Collider> a;
    Ref<Collider> b;
    uint64_t idA;
    uint64_t idB;
    bool aIsTrigger;
};

}  // namespace

// Simulate calls this last, once poses are written back and synced. Touching pairs are gathered
// per trigger, put in a fixed order, compared with contacts_, and the differences delivered to
// both sides.
void PhysicsWorld::FindTriggerContacts() {
    Found pairs;
    Candidates candidates;
    for (auto& sp : colliders_) {
        ColliderSlot& s = *sp;
        if (s.mode != SlotMode::Trigger || !s.object) continue;
        const btCollisionShape* shape = s.built.shape.get();
        const btTransform& place = s.object->getWorldTransform();
        btVector3 lo, hi;
        shape->getAabb(place, lo, hi);
        candidates.objects.clear();
        // This asks the broadphase directly, so LayerFilter, which keeps triggers out of the
        // simulation's pairs, has no say here; MayMeet does that choosing instead.
        broadphase_->aabbTest(lo, hi, candidates);
        for (const btCollisionObject* object : candidates.objects) {
            if (object == s.object.get()) continue;
            // The slow path: PairTest appends to pairs by itself, so nothing needs to be taken
            // from the call.
            const auto needsContacts = [&] {
                PairTest test(s, pairs, layerMatrix_);
                dynamics_->contactPairTest(s.object.get(), const_cast<btCollisionObject*>(object), test);
            };
            if (object->getUserIndex() == kColliderTag) {
                auto* other = static_cast<ColliderSlot*>(object->getUserPointer());
                if (!other || !MayMeet(s, *other, layerMatrix_)) continue;
                if (!shape->isConvex() || !object->getCollisionShape()->isConvex()) {
                    needsContacts();
                    continue;
                }
                const Overlap overlap = ConvexOverlap(shape, place, object->getCollisionShape(), object->getWorldTransform());
                if (overlap == Overlap::Yes) pairs.emplace_back(&s, other);
                else if (overlap == Overlap::Unsure) needsContacts();
            } else if (object->getUserIndex() == kBodyTag) {
                // A dynamic body: each solid part on its own.
                const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
                // A trigger that is not convex rules out the distance test for every part, so one
                // contact test covers the whole body.
                if (!shape->isConvex()) {
                    needsContacts();
                    continue;
                }
                // Unsure parts are only noted, then settled by a single test of the whole body
                // after the loop. That test may add sure pairs again, which is harmless as repeats
                // are removed below.
                bool unsure = false;
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    const btCollisionShape* child = compound->getChildShape(i);
                    auto* other = static_cast<ColliderSlot*>(child->getUserPointer());
                    if (!other || !MayMeet(s, *other, layerMatrix_)) continue;
                    // The child's place is relative to the body: a body at (10, 0, 0) without
                    // rotation and a child at (0, 1, 0) give (10, 1, 0).
                    const btTransform childPlace = object->getWorldTransform() * compound->getChildTransform(i);
                    btVector3 childLo, childHi;
                    child->getAabb(childPlace, childLo, childHi);
                    // The broadphase compared the box of the whole body; this drops parts that are
                    // themselves out of reach before the dearer test.
                    if (!AabbsOverlap(lo, hi, childLo, childHi)) continue;
                    const Overlap overlap = child->isConvex() ? ConvexOverlap(shape, place, child, childPlace) : Overlap::Unsure;
                    if (overlap == Overlap::Yes) pairs.emplace_back(&s, other);
                    unsure = unsure || overlap == Overlap::Unsure;
                }
                if (unsure) needsContacts();
            }
        }
    }
    std::vector<Contact> now;
    now.reserve(pairs.size());
    for (auto& [trigger, other] : pairs) {
        Contact c;
        // The lower id goes first, so a pair looks the same whichever side found it: trigger 9
        // meeting collider 4 becomes (4, 9).
        const bool triggerFirst = trigger->id < other->id;
        c.a = triggerFirst ? trigger->id : other->id;
        c.b = triggerFirst ? other->id : trigger->id;
        c.slotA = triggerFirst ? trigger : other;
        c.slotB = triggerFirst ? other : trigger;
        now.push_back(c);
    }
    // Removing repeats, both set differences and the search in isCurrent all rely on this order.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    // With (1, 4) and (2, 7) before, and (2, 7) and (3, 5) now, (1, 4) exits, (3, 5) enters and
    // (2, 7) stays silent.
    std::vector<Contact> exits, enters;
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(enters));
    // The new list must be in place before any handler runs: DropContactsOf edits it when a
    // collider is turned off, and isCurrent reads it.
    contacts_ = std::move(now);
    if (exits.empty() && enters.empty()) return;

    // Handlers may turn colliders off (whose contacts then end at once) or on: hold weak
    // references, and check each contact is still as it was before delivering it.
    const auto toEvents = [](const std::vector<Contact>& list) {
        std::vector<Event> out;
        out.reserve(list.size());
        for (const Contact& c : list)
            out.push_back({Ref<Collider>(c.slotA->collider), Ref<Collider>(c.slotB->collider), c.a, c.b,
                           c.slotA->mode == SlotMode::Trigger});
        return out;
    };
    // Both lists are converted before the first delivery, while the slot pointers still hold; a
    // handler could free a slot that a later contact names.
    const std::vector<Event> exitEvents = toEvents(exits), enterEvents = toEvents(enters);
    const auto isCurrent = [&](const Event& e) {
        Contact key;
        key.a = e.idA;
        key.b = e.idB;
        return std::binary_search(contacts_.begin(), contacts_.end(), key);
    };
    // The trigger's side hears first. Its handler may destroy the other collider or end the
    // contact, so the other side is looked up again, and an enter is passed on only if the contact
    // still stands.
    const auto deliverPair = [&](const Event& e, bool enter) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) return;
        // When both are triggers, a takes the trigger's part.
        Collider& trigger = e.aIsTrigger ? *a : *b;
        Collider& other = e.aIsTrigger ? *b : *a;
        Ref<Collider> otherRef(&other);
        Deliver(trigger, other, enter);
        if (Collider* live = otherRef.Get(); live && (!enter || isCurrent(e))) Deliver(*live, trigger, enter);
    };
    // Exits go out before enters, and a pair that is back in the list by then is skipped.
    for (const Event& e : exitEvents)
        if (!isCurrent(e)) deliverPair(e, false);
    // An earlier handler may have ended this contact through DropContactsOf, in which case its
    // enter is no longer due.
    for (const Event& e : enterEvents)
        if (isCurrent(e)) deliverPair(e, true);
}

// Called by RemoveCollider while the slot is still held there, so the slot pointers in the
// contacts can be read. Both sides get an exit at once instead of after the next step.
void PhysicsWorld::DropContactsOf(const ColliderSlot& slot) {
    std::vector<Event> ended;
    // Contacts leave the list before any handler runs, so a handler that turns off the partner
    // does not end the same contact twice. Erasing keeps the rest sorted.
    std::erase_if(contacts_, [&](const Contact& c) {
        if (c.a != slot.id && c.b != slot.id) return false;
        ended.push_back({Ref<Collider>(c.slotA->collider), Ref<Collider>(c.slotB->collider), c.a, c.b,
                         c.slotA->mode == SlotMode::Trigger});
        return true;
    });
    for (const Event& e : ended) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        Collider& trigger = e.aIsTrigger ? *a : *b;
        Collider& other = e.aIsTrigger ? *b : *a;
        Ref<Collider> otherRef(&other);
        Deliver(trigger, other, false);
        if (Collider* live = otherRef.Get()) Deliver(*live, trigger, false);
    }
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, bool enter) {
    // Every on component of the object hears of it; the list may change while it does. An
    // object going inactive (or away) hears nothing, even from components not yet turned off.
    if (!self.gameObject().activeInHierarchy()) return;
    // Listeners are copied as references first, so handlers may add or remove components without
    // upsetting the loop.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : self.gameObject().Components())
        if (c->isActiveAndEnabled()) listeners.emplace_back(c.get());
    Ref<Collider> otherRef(&other);
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        Collider* target = otherRef.Get();
        // With the other collider gone there is nothing left to pass to the remaining listeners.
        if (!target) return;
        // Checked again for each listener, as an earlier one may have destroyed it, disabled it or
        // made its object inactive.
        if (!c || !c->isActiveAndEnabled() || !c->gameObject().activeInHierarchy()) continue;
        if (enter) c->OnTriggerEnter(*target);
        else c->OnTriggerExit(*target);
    }
}

}  // namespace spn
