/*
 * Answers tagged colliders entering and leaving the zone: an entry turns the lookers and then
 * fires the enter event, an exit only fires its event. The turn is a single step at the entry, so
 * lookers do not follow a visitor who walks on.
 */
#include "game/tasks/LookAtTrigger.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

namespace {
// Turn rate per second of the lookers' one step; any step of 0.01 s or more turns them fully.
constexpr float kTurnRate = 100.0f;
}  // namespace

void LookAtTrigger::OnTriggerEnter(Collider& other) {
    // The body runs as often as MatchingTags counts: 2 turns and fires twice, 0 does nothing.
    for (int i = MatchingTags(TriggerTags, other); i > 0; --i) {
        TurnLookers(other.transform());
        OnTriggerEnterEvent.Invoke();
    }
}

void LookAtTrigger::OnTriggerExit(Collider& other) {
    for (int i = MatchingTags(TriggerTags, other); i > 0; --i) OnTriggerExitEvent.Invoke();
}

void LookAtTrigger::TurnLookers(const Transform& toward) {
    const Transform& self = transform();
    glm::quat turn = math::LookRotation(toward.Position() - self.Position());
    // Only the heading: the turn about the vertical axis.
    turn.x = 0.0f;
    turn.z = 0.0f;
    // Clearing x and z shortens the quaternion, so it is scaled back to unit length: w 0.6 and y
    // 0.6 become about 0.707 each, a 90 degree turn.
    turn = glm::normalize(turn);
    // Starts from the zone's rotation, not each looker's, so all lookers end up with the same one.
    const glm::quat rotation = math::Slerp(self.Rotation(), turn, kTurnRate * world().time.deltaTime);
    for (const Ref<Transform>& looker : Looker)
        if (Transform* live = looker.Get()) live->SetRotation(rotation);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::LookAtTrigger, [](spn::TypeBuilder<spn::game::LookAtTrigger>& t) {
    using spn::game::LookAtTrigger;
    t.Field("TriggerTags", &LookAtTrigger::TriggerTags);
    t.Field("Looker", &LookAtTrigger::Looker);
    t.Field("OnTriggerEnterEvent", &LookAtTrigger::OnTriggerEnterEvent);
    t.Field("OnTriggerExitEvent", &LookAtTrigger::OnTriggerExitEvent);
})
