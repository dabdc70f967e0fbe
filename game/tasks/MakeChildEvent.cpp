#include "game/tasks/MakeChildEvent.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

void MakeChildEvent::OnTriggerEnter(Collider& other) {
    for (int i = MatchingTags(TriggerTags, other); i > 0; --i) {
        other.transform().SetParent(&transform(), true);
        OnTriggerEnterEvent.Invoke();
    }
}

void MakeChildEvent::OnTriggerExit(Collider& other) {
    for (int i = MatchingTags(TriggerTags, other); i > 0; --i) {
        // Something that another carrier has taken over since (a second platform it stepped
        // onto before leaving this one) stays with that carrier; one being destroyed stays put.
        Transform& carried = other.transform();
        if (carried.parent() == &transform() && !other.gameObject().destroyPending()) carried.SetParent(nullptr, true);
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
