// Trigger contacts: found by contact tests after each step, compared with the previous
// step's, and delivered as enters and exits once the step is over.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace spn {

namespace {

// The collider behind a contact: a child shape of a compound names it, otherwise the object does.
ColliderSlot* SlotOf(const btCollisionObjectWrapper* wrapper) {
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent) {
        const btCollisionShape* shape = w->getCollisionShape();
        if (shape->getUserPointer() != nullptr && !shape->isCompound())
            return static_cast<ColliderSlot*>(shape->getUserPointer());
    }
    const btCollisionObject* object = wrapper->getCollisionObject();
    if (object->getUserIndex() == kColliderTag) return static_cast<ColliderSlot*>(object->getUserPointer());
    return nullptr;
}

struct TriggerTest final : btCollisionWorld::ContactResultCallback {
    TriggerTest(const ColliderSlot& t, std::vector<std::pair<ColliderSlot*, ColliderSlot*>>& out,
                const std::array<uint32_t, 32>& m)
        : trigger(t), found(out), matrix(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject) != trigger.object.get();
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        if (point.getDistance() > 0.0f) return 0;
        const btCollisionObjectWrapper* otherWrap = wrap0->getCollisionObject() == trigger.object.get() ? wrap1 : wrap0;
        ColliderSlot* other = SlotOf(otherWrap);
        if (other == nullptr || other == &trigger || other->collider == nullptr) return 0;
        const Collider& self = *trigger.collider;
        // Parts of one thing do not report each other.
        if (&other->collider->gameObject() == &self.gameObject()) return 0;
        if (other->body != nullptr && other->body == trigger.body) return 0;
        const int layerA = self.gameObject().layer(), layerB = other->collider->gameObject().layer();
        if ((matrix[layerA] >> layerB & 1u) == 0) return 0;
        // Two triggers find each other twice; the older one keeps the pair.
        if (other->mode == SlotMode::Trigger && other->id < trigger.id) return 0;
        found.emplace_back(const_cast<ColliderSlot*>(&trigger), other);
        return 0;
    }

    const ColliderSlot& trigger;
    std::vector<std::pair<ColliderSlot*, ColliderSlot*>>& found;
    const std::array<uint32_t, 32>& matrix;
};

struct Event {
    Ref<Collider> a;
    Ref<Collider> b;
    uint64_t idA;
    uint64_t idB;
    bool aIsTrigger;
};

}  // namespace

void PhysicsWorld::FindTriggerContacts() {
    std::vector<std::pair<ColliderSlot*, ColliderSlot*>> pairs;
    for (auto& s : colliders_)
        if (s->mode == SlotMode::Trigger && s->object) {
            TriggerTest test(*s, pairs, layerMatrix_);
            dynamics_->contactTest(s->object.get(), test);
        }
    std::vector<Contact> now;
    now.reserve(pairs.size());
    for (auto& [trigger, other] : pairs) {
        Contact c;
        const bool triggerFirst = trigger->id < other->id;
        c.a = triggerFirst ? trigger->id : other->id;
        c.b = triggerFirst ? other->id : trigger->id;
        c.slotA = triggerFirst ? trigger : other;
        c.slotB = triggerFirst ? other : trigger;
        now.push_back(c);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<Contact> exits, enters;
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(enters));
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
    const std::vector<Event> exitEvents = toEvents(exits), enterEvents = toEvents(enters);
    const auto isCurrent = [&](const Event& e) {
        Contact key;
        key.a = e.idA;
        key.b = e.idB;
        return std::binary_search(contacts_.begin(), contacts_.end(), key);
    };
    const auto deliverPair = [&](const Event& e, bool enter) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) return;
        Collider& trigger = e.aIsTrigger ? *a : *b;
        Collider& other = e.aIsTrigger ? *b : *a;
        Ref<Collider> otherRef(&other);
        Deliver(trigger, other, enter);
        if (Collider* live = otherRef.Get(); live && (!enter || isCurrent(e))) Deliver(*live, trigger, enter);
    };
    for (const Event& e : exitEvents)
        if (!isCurrent(e)) deliverPair(e, false);
    for (const Event& e : enterEvents)
        if (isCurrent(e)) deliverPair(e, true);
}

void PhysicsWorld::DropContactsOf(const ColliderSlot& slot) {
    std::vector<Event> ended;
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
    std::vector<Ref<Component>> listeners;
    for (const auto& c : self.gameObject().Components())
        if (c->isActiveAndEnabled()) listeners.emplace_back(c.get());
    Ref<Collider> otherRef(&other);
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        Collider* target = otherRef.Get();
        if (!target) return;
        if (!c || !c->isActiveAndEnabled() || !c->gameObject().activeInHierarchy()) continue;
        if (enter) c->OnTriggerEnter(*target);
        else c->OnTriggerExit(*target);
    }
}

}  // namespace spn
