#include "game/tasks/Waypoint.hpp"

#include <glm/gtx/norm.hpp>

#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

namespace {
// Positions closer than this are the same point.
constexpr float kArrivedSquared = 1e-10f;
}  // namespace

Transform* Waypoint::Current() const {
    if (counter < 0 || counter >= static_cast<int>(destinations.size())) return nullptr;
    return destinations[static_cast<size_t>(counter)].Get();
}

void Waypoint::Start() {
    if (Transform* first = Current()) transform().SetPositionAndRotation(first->Position(), first->Rotation());
}

void Waypoint::Move() {
    // Past the last waypoint (or before the first) the journey is over.
    if (counter < 0 || counter >= static_cast<int>(destinations.size())) return;
    Transform* target = Current();
    if (target == nullptr) {
        // A waypoint gone from the scene is passed over rather than stopping the car short.
        ++counter;
        return;
    }
    const float step = speed * world().time.deltaTime;
    Transform& self = transform();
    const glm::vec3 position = math::MoveTowards(self.Position(), target->Position(), step);
    self.SetPositionAndRotation(position, math::Slerp(self.Rotation(), target->Rotation(), step));
    if (glm::distance2(position, target->Position()) < kArrivedSquared) ++counter;
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Waypoint, [](spn::TypeBuilder<spn::game::Waypoint>& t) {
    using spn::game::Waypoint;
    t.Field("destinations", &Waypoint::destinations);
    t.Field("speed", &Waypoint::speed);
    t.Field("counter", &Waypoint::counter);
    t.Operation("Move", &Waypoint::Move);
})
