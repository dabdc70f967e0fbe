#include "game/tasks/MakeChildEvent.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

// Once per entry of TriggerTags that the other object carries: carry it or let it go (keeping
// its place in the world), then fire the event.
void MakeChildEvent::Carry(Collider& other, Transform* parent, const SceneEvent& event) {
    Ref<GameObject> object(&other.gameObject());
    for (const std::string& tag : TriggerTags) {
        // An earlier listener may have destroyed or re-tagged it.
        if (!object || !object->CompareTag(tag)) continue;
        object->transform().SetParent(parent, true);
        event.Invoke();
    }
}

void MakeChildEvent::OnTriggerEnter(Collider& other) { Carry(other, &transform(), OnTriggerEnterEvent); }

void MakeChildEvent::OnTriggerExit(Collider& other) { Carry(other, nullptr, OnTriggerExitEvent); }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::MakeChildEvent, [](spn::TypeBuilder<spn::game::MakeChildEvent>& t) {
    using spn::game::MakeChildEvent;
    t.Field("TriggerTags", &MakeChildEvent::TriggerTags);
    t.Field("OnTriggerEnterEvent", &MakeChildEvent::OnTriggerEnterEvent);
    t.Field("OnTriggerExitEvent", &MakeChildEvent::OnTriggerExitEvent);
})
