#include "game/tasks/MachineControls.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

void MachineControls::Update() {
    if (!pressed) {
        speed = 0.0f;
        return;
    }
    const float dt = world().time.deltaTime;
    // Speed builds for the whole hold, also while the machine stands at a limit.
    speed += multSpeed * dt;
    GameObject* target = machine.Get();
    if (!target) return;
    Transform& t = target->transform();
    glm::vec3 position = t.Position();
    const float step = speed * dt;
    // A step stops at the limit rather than passing it by up to a frame's travel.
    if (move) {
        if (position.y >= moveLimitUp) return;
        position.y = std::min(position.y + step, moveLimitUp);
    } else {
        if (position.y <= moveLimitDown) return;
        position.y = std::max(position.y - step, moveLimitDown);
    }
    t.SetPosition(position);
}

void MachineControls::PointerDown(bool Canmove) {
    pressed = true;
    move = Canmove;
}

void MachineControls::PointerUp() { pressed = false; }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::MachineControls, [](spn::TypeBuilder<spn::game::MachineControls>& t) {
    using spn::game::MachineControls;
    t.Field("machine", &MachineControls::machine);
    t.Field("pressed", &MachineControls::pressed);
    t.Field("move", &MachineControls::move);
    t.Field("speed", &MachineControls::speed);
    t.Field("moveLimitUp", &MachineControls::moveLimitUp);
    t.Field("moveLimitDown", &MachineControls::moveLimitDown);
    t.Field("multSpeed", &MachineControls::multSpeed);
    t.Operation("PointerDown", &MachineControls::PointerDown);
    t.Operation("PointerUp", &MachineControls::PointerUp);
})
