#include "game/tasks/MakeChildEvent.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

void MakeChildEvent::OnTriggerEnter(Collider& other) {
    Ref<GameObject> entering(&other.gameObject());
    for (const std::string& tag : TriggerTags) {
        // An earlier listener may have destroyed or re-tagged it.
        if (!entering || !entering->CompareTag(tag)) continue;
        entering->transform().SetParent(&transform(), true);
        OnTriggerEnterEvent.Invoke();
    }
}

void MakeChildEvent::OnTriggerExit(Collider& other) {
    Ref<GameObject> leaving(&other.gameObject());
    for (const std::string& tag : TriggerTags) {
        if (!leaving || !leaving->CompareTag(tag)) continue;
        leaving->transform().SetParent(nullptr, true);
        OnTriggerExitEvent.Invoke();
    }
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::MakeChildEvent, [](spn::TypeBuilder<spn::game::MakeChildEvent>& t) {
    using spn::game::MakeChildEvent;
    t.Field("TriggerTags", &MakeChildEvent::TriggerTags);
    t.Field("OnTriggerEnterEvent", &MakeChildEvent::OnTriggerEnterEvent);
    t.Field("OnTriggerExitEvent", &MakeChildEvent::OnTriggerExitEvent);
})
